#pragma once

namespace engine {
class Scene;
}

namespace game {

/// The development scene "dialogs": the interface style kit on a panel over a game background.
void BuildDialogsScene(engine::Scene& scene);

}  // namespace game
