#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Template;
class Transform;
}  // namespace engine

namespace game {

class ButtonsGroup;
class JarsManager;

/// What the normal and the bonus level build alike: the camera, the ring of dispensers and the
/// button row, placed by the same designer values (tuned for a 9:16 phone screen) so a bonus
/// level looks like a normal one.
class RingSceneParts {
public:
    static constexpr float kRingRadius = 4.0f;
    static constexpr float kRingHeight = 4.6f;       // the dispensers' outlets stand over the tallest lid
    static constexpr float kCameraHeight = -0.55f;   // above the ring's centre
    static constexpr float kCameraDistance = 13.5f;  // beyond the ring's radius
    static constexpr float kFieldOfView = 50.0f;
    static constexpr float kButtonsDistance = 7.0f;  // from the camera
    static constexpr float kButtonsHeight = 1.05f;
    static constexpr float kButtonsSpacing = 0.98f;
    static constexpr float kPodiumTop = 0.4f;

    /// The candies stacked inside the dispensers are scenery: nothing touches them, so turning
    /// the ring moves no contacts.
    static void IgnoreStackedCandies();
    /// "Main Camera" with the shared sun and ambient light.
    static engine::Camera* AddCamera(const engine::Color& background);
    /// The ring on `controller`, turning the dispensers of the loaded content around "Ring".
    static JarsManager* AddRing(engine::GameObject& controller, engine::Camera* camera);
    /// "Buttons": `count` dispenser buttons side by side, tilted towards the camera.
    static ButtonsGroup* AddButtons(engine::Camera* camera, int count);
    static const engine::Template& ButtonTemplate();
    /// The camera fits the front `dispenser` and `parts` (the jar, the buttons) into the screen
    /// below the HUD's `band`, keeping `backdrop` (optional) covering the view.
    static void AddFraming(engine::Camera* camera, engine::RectTransform* band,
                           const engine::Template* dispenser,
                           std::vector<engine::Ref<engine::Transform>> parts, engine::Transform* backdrop);
};

}  // namespace game
