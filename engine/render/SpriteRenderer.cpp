/*
 * Shows a sprite on a quad that is built lazily: a new sprite or flip only marks the mesh stale,
 * and renderMesh() rebuilds it when next asked. Texture and tint go into own_, so the shared
 * material stays untouched and a colour change needs no rebuild.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

SpriteRenderer::SpriteRenderer() : mesh_(std::make_unique<Mesh>("Sprite")) {
    SetSharedMaterial(RenderSystem::Get().DefaultMaterial("Sprite"));
    castShadows = false;
    receiveShadows = false;
    own_.SetVector(Shader::PropertyToID("_BaseColor"), color_);
}

SpriteRenderer::~SpriteRenderer() = default;

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    own_.SetTexture(Shader::PropertyToID("_MainTex"), sprite_ ? sprite_->texture() : nullptr);
    dirty_ = true;
}

void SpriteRenderer::SetColor(const Color& color) {
    color_ = color;
    own_.SetVector(Shader::PropertyToID("_BaseColor"), color_);
}

void SpriteRenderer::SetFlip(bool x, bool y) {
    flipX_ = x;
    flipY_ = y;
    dirty_ = true;
}

Mesh* SpriteRenderer::renderMesh() {
    if (!sprite_) return nullptr;
    if (dirty_) {
        const glm::vec2 size = sprite_->size();
        // The pivot lands on the local origin: size (2, 1) with pivot (0.5, 0.5) spans (-1, -0.5)
        // to (1, 0.5).
        const glm::vec2 lo = -sprite_->pivot() * size, hi = lo + size;
        glm::vec4 uv = sprite_->uvRect();
        // Only the texture coordinates swap, so flipping never shifts the quad, even with an
        // off-centre pivot.
        if (flipX_) std::swap(uv.x, uv.z);
        if (flipY_) std::swap(uv.y, uv.w);
        const glm::vec3 n(0, 0, -1);
        mesh_->SetVertices({{{lo.x, lo.y, 0}, n, {uv.x, uv.y}, glm::vec4(1)},
                            {{hi.x, lo.y, 0}, n, {uv.z, uv.y}, glm::vec4(1)},
                            {{hi.x, hi.y, 0}, n, {uv.z, uv.w}, glm::vec4(1)},
                            {{lo.x, hi.y, 0}, n, {uv.x, uv.w}, glm::vec4(1)}});
        // This order winds both triangles to face -z, in agreement with the normal.
        mesh_->SetIndices({0, 2, 1, 0, 3, 2});
        dirty_ = false;
    }
    return mesh_.get();
}

}  // namespace engine
