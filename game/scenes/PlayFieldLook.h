#pragma once

namespace engine {
class Light;
class Transform;
}  // namespace engine

namespace game {

struct BackgroundModel;

/// The light and air every play field shares (the game's level and the showcase).
class PlayFieldLook {
public:
    /// The directional light: soft shadows, none from the candies stacked inside dispensers.
    static engine::Light* AddSun();
    /// Ambient light; tinted by the backdrop's colours when one is given.
    static void SetAmbient(const BackgroundModel* backdrop);
    /// Scales a backdrop sprite `distance` away to cover the whole view on any screen shape.
    static void FitBackdrop(engine::Transform& backdrop, float distance, float fieldOfView);
};

}  // namespace game
