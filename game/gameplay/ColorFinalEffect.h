#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Graphic;
}  // namespace engine

namespace game {

/// Fixed colours of a finished look: the camera's background and the interface graphics
/// that show it.
class ColorFinalEffect : public engine::Component {
public:
    engine::Color colorForeground{1.0f};
    engine::Color colorBackground{1.0f};
    engine::Ref<engine::Camera> cameraRender;
    std::vector<engine::Ref<engine::Graphic>> renderBackgroundImages;
    /// Optional.
    engine::Ref<engine::Graphic> finalBackgroundImage;

    void Start() override;
    /// Applies the colours.
    void Apply();
};

}  // namespace game
