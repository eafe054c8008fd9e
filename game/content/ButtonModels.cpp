#include "game/content/ButtonModels.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "game/content/ModelLibrary.h"

namespace game {

namespace {

using engine::MeshBuilder;

std::shared_ptr<engine::Mesh> BaseMesh() {
    return ModelLibrary::Get().Mesh("Button/Base", [] {
        auto ring = MeshBuilder::RoundedCylinder(ButtonModels::kRadius * 1.25f, 0.22f, 0.07f, 56, 4);
        auto m = MeshBuilder::Combine(
            {{ring.get(), glm::translate(glm::mat4(1), {0, 0.11f, 0}), glm::vec4(1), 0}});
        return m;
    });
}

// A dome on a short drum: the top shows _BaseColor, the sides _SecondaryColor.
std::shared_ptr<engine::Mesh> CapMesh() {
    return ModelLibrary::Get().Mesh("Button/Top", [] {
        const float r = ButtonModels::kRadius;
        std::vector<glm::vec2> p = {{0, 0}, {r * 0.96f, 0}};
        for (int i = 0; i <= 4; ++i) {
            const float a = -1.5707963f + 1.5707963f * static_cast<float>(i) / 4.0f;
            p.push_back(glm::vec2(r - 0.04f, 0.04f) + glm::vec2(std::cos(a), std::sin(a)) * 0.04f);
        }
        p.push_back({r, 0.14f});
        for (int i = 1; i <= 10; ++i) {
            const float a = 1.5707963f * static_cast<float>(i) / 10.0f;
            p.push_back({r * std::cos(a), 0.14f + 0.12f * std::sin(a)});
        }
        p.back().x = 0;
        auto m = MeshBuilder::Lathe(p, 56, 40.0f);
        for (auto& v : m->EditVertices()) v.color.a = v.position.y > 0.15f || v.normal.y > 0.6f ? 1.0f : 0.0f;
        return m;
    });
}

}  // namespace

std::shared_ptr<engine::Sprite> ButtonModels::PlateSprite() {
    auto tex = ModelLibrary::Get().Picture("Button/Plate", [] {
        const int w = 256, h = 96;
        const float radius = 40.0f;
        auto t = std::make_shared<engine::Texture2D>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rounded rectangle distance, soft over a pixel and a half.
                const glm::vec2 q = glm::abs(glm::vec2(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f)) -
                                    glm::vec2(w * 0.5f - radius - 2, h * 0.5f - radius - 2);
                const float d =
                    glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
                const float a = std::clamp(0.5f - d / 1.5f, 0.0f, 1.0f);
                const float shade = 0.92f + 0.08f * static_cast<float>(y) / static_cast<float>(h);
                t->SetPixel(x, y, engine::Color(shade, shade, shade, a));
            }
        t->Apply();
        return t;
    });
    return engine::Sprite::Create(tex, 256.0f);
}

ButtonModels::Parts ButtonModels::Build(engine::GameObject& root) {
    Parts parts;
    auto& lib = ModelLibrary::Get();
    parts.base = engine::GameObject::Create("Base", root.transform());
    auto* baseRenderer = parts.base->AddComponent<engine::MeshRenderer>();
    baseRenderer->SetMesh(BaseMesh());
    baseRenderer->SetSharedMaterial(lib.Satin());
    engine::MaterialPropertyBlock baseColors;
    baseColors.SetColor("_BaseColor", engine::Color(0.97f, 0.97f, 1.0f, 1.0f));
    baseRenderer->SetPropertyBlock(baseColors);

    auto* top = engine::GameObject::Create("Top", root.transform());
    top->transform()->SetLocalPosition({0, 0.18f, 0});
    parts.top = top->AddComponent<engine::MeshRenderer>();
    parts.top->SetMesh(CapMesh());
    parts.top->SetSharedMaterial(lib.Plastic());

    // The plate leans back a little in front of the base, facing the camera (+z).
    auto* label = engine::GameObject::Create("Label", root.transform());
    label->transform()->SetLocalPosition({0, 0.1f, kRadius * 1.25f + 0.02f});
    label->transform()->SetLocalRotation(engine::Quaternion::Euler(-12.0f, 180.0f, 0.0f));
    parts.label = label->AddComponent<engine::SpriteRenderer>();
    parts.label->SetSprite(PlateSprite());
    parts.label->SetSharedMaterial(lib.Sprite());

    auto* name = engine::GameObject::Create("Name", label->transform());
    name->transform()->SetLocalPosition({0, 0, -0.005f});
    parts.name = name->AddComponent<engine::TextMesh>();
    parts.name->SetCharacterSize(0.2f);
    parts.name->sortingOrder = 1;
    return parts;
}

}  // namespace game
