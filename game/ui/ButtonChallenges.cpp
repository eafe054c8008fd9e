/*
 * Connects the button on its object to the challenge selection scene and refreshes the badge each
 * time the object is enabled.
 */
#include "game/ui/ButtonChallenges.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/SceneManager.h"
#include "game/levels/ChallengeLevels.h"
#include "game/levels/Levels.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/scenes/SceneIndex.h"

namespace game {

void ButtonChallenges::Awake() {
    _button = GetComponent<engine::Button>();
    if (_button) _button->onClick.AddListener(this, &ButtonChallenges::OnCLick);
}

void ButtonChallenges::OnEnable() {
    if (exclamation) exclamation->SetActive(ChallengeLevels::CheckHasNewLevels(Levels::AbsoluteLevelIndex()));
}

void ButtonChallenges::OnCLick() {
    // Stored before the load starts, so the selection scene can tell which kind of scene it was
    // opened from.
    GameChallengeLevel::SetLastSceneIsGame(isGame);
    if (SceneManager* loader = SceneManager::Instance()) loader->LoadScene(SceneIndex::ChallengeSelect);
}

}  // namespace game
