#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MaterialPropertyBlock;
class MeshRenderer;
}  // namespace engine

namespace game {

/// Gives one renderer of its object a specular colour through a property block, every frame.
class SpecularColor : public engine::Component {
public:
    std::string ColorParam = "_SpecColor";
    engine::Color color{1.0f};
    /// -1: every material of the renderer; otherwise the one material to tint.
    int meshIndex = -1;

    void SetAlpha(float alpha) { color.a = alpha; }

    void Start() override;
    void Update() override;

private:
    void Apply();
    std::shared_ptr<engine::MaterialPropertyBlock> _propertyBlock;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
};

}  // namespace game
