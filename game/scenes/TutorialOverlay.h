#pragma once

namespace engine {
class Transform;
}

namespace game {

class TutorialController;

/// The tutorial overlay of a level: arrows, the hint bubble and the highlight over the candy
/// buttons. `targetPicture` is the HUD's picture of the recipe, which the match step points at.
TutorialController* AddTutorialOverlay(engine::Transform* targetPicture);

}  // namespace game
