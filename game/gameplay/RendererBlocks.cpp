#include "game/gameplay/RendererBlocks.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"

namespace game {

engine::MeshRenderer* RendererBlocks::FindRenderer(engine::GameObject& object) {
    if (auto* r = object.GetComponent<engine::MeshRenderer>()) return r;
    return object.GetComponentInChildren<engine::MeshRenderer>(true);
}

void RendererBlocks::WriteColor(engine::MeshRenderer& renderer, engine::MaterialPropertyBlock& block,
                                int meshIndex, std::string_view name, const engine::Color& color) {
    // Start from what the renderer holds, so two tinting components on one renderer
    // (a colour and a specular colour) do not wipe each other's values.
    if (meshIndex < 0)
        renderer.GetPropertyBlock(block);
    else
        renderer.GetPropertyBlock(block, meshIndex);
    block.SetColor(name, color);
    if (meshIndex < 0)
        renderer.SetPropertyBlock(block);
    else
        renderer.SetPropertyBlock(block, meshIndex);
}

}  // namespace game
