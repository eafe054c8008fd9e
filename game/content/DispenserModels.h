#pragma once
#include "engine/core/Color.h"
#include "game/content/DispenserGeometry.h"

namespace engine {
class GameObject;
}

namespace game {

/// The look of a dispenser, added by name to the hierarchy DispenserTemplate makes: a clear
/// glass globe on "Root/Body/Tube" (with a white cap), the white funnel and nozzle on
/// "Root/FUNNEL/Funnel" (it hides candies while they appear), and the lever on "Root/Handle",
/// which becomes the JarController's handle renderer and shows the dispenser's colour.
class DispenserModels {
public:
    static void Build(engine::GameObject& root, const DispenserGeometry& geometry = {});
    /// Paints the collar and cap bands in a light shade of `color` (the dispenser's candy).
    static void Tint(engine::GameObject& root, const engine::Color& color);
};

}  // namespace game
