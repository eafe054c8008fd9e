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

/// Tints one renderer of its object through a property block, so shared materials stay
/// untouched. Writes only when `color` has changed since the last write.
class MeshColor : public engine::Component {
public:
    /// The shader colour property written.
    std::string ColorParam = "_BaseColor";
    engine::Color color{0.0f};
    /// -1: every material of the renderer; otherwise the one material to tint.
    int meshIndex = -1;

    /// Sets the alpha of `color` (takes effect on the next frame).
    void SetAlpha(float alpha) { color.a = alpha; }

    void Start() override;
    void Update() override;
    /// Writes `color` at once when it differs from the last written colour.
    void Apply();

private:
    engine::Color _lastColor{0.0f};
    std::shared_ptr<engine::MaterialPropertyBlock> _propertyBlock;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
};

}  // namespace game
