#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MaterialPropertyBlock;
class Renderer;
}  // namespace engine

namespace game {

/// Fixed colours of a two-part tile: "_ColorForeground" and "_ColorBackground" on `top`.
class TileMaterial : public engine::Component {
public:
    engine::Color colorForeground{1.0f};
    engine::Color colorBackground{1.0f};
    engine::Color colorBody{1.0f};
    engine::Color colorBody2{1.0f};
    engine::Ref<engine::Renderer> top;
    engine::Ref<engine::Renderer> bottom;

    void Start() override;
    /// Writes the colours again (after editing them).
    void Refresh();

private:
    std::shared_ptr<engine::MaterialPropertyBlock> _propertyBlockTop;
    std::shared_ptr<engine::MaterialPropertyBlock> _propertyBlockBottom;
};

}  // namespace game
