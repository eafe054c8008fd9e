/*
 * Works out the diamonds when the panel is enabled, holds them as a pending amount and pays them
 * on the way out. SetScore has to run before the panel is enabled, since OnEnable reads the fill
 * at once. Continue, menu and disable all go through Pay, and continue also advances the level
 * before returning to the select screen.
 */
#include "game/modes/PaneChallengeLevelCompleted.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/economy/CoinsManager.h"
#include "game/levels/ChallengeLevels.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/services/AdManager.h"
#include "game/ui/UISwitcher.h"

namespace game {

int PaneChallengeLevelCompleted::GetBaseReward() {
    // Zero means not drawn yet. Keeping the draw makes the amount on the panel and the later video
    // reward use the same base.
    if (_BaseReward == 0) _BaseReward = engine::Random::Range(25, 50);
    return _BaseReward;
}

int PaneChallengeLevelCompleted::GetDoubleReward() {
    return GetBaseReward() *
           (CoinsManager::Instance() ? CoinsManager::Instance()->challengeRewardMultiplier : 2);
}

void PaneChallengeLevelCompleted::OnEnable() {
    const bool replay = ChallengeLevels::DidCompleteLevel(ChallengeLevels::LevelIndex());
    const float factor = replay ? 0.5f : 1.0f;
    // With a base of 40 and a fill of 0.8 a first win earns 32 diamonds, and a replay earns 16.
    _diamondsToGive = engine::Mathf::RoundToInt(factor * (_lastScore * static_cast<float>(GetBaseReward())));
    Open(_diamondsToGive,
         engine::Mathf::RoundToInt(factor * (_lastScore * static_cast<float>(GetDoubleReward()))));
}

void PaneChallengeLevelCompleted::TakeVideoReward() {
    // Replaces the base amount, with no replay factor.
    _diamondsToGive = engine::Mathf::RoundToInt(_lastScore * static_cast<float>(GetDoubleReward()));
}

std::string PaneChallengeLevelCompleted::VideoType() const {
    return AdManager::RV_CHALLENGE_DOUBLE_COINS;
}

void PaneChallengeLevelCompleted::Pay() {
    if (_diamondsToGive <= 0) return;
    if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddDiamonds(_diamondsToGive);
    // Clearing the amount makes further calls do nothing, so a button followed by OnDisable pays
    // once. It is cleared even when there was no wallet to pay into.
    _diamondsToGive = 0;
}

void PaneChallengeLevelCompleted::OnContinue() {
    engine::Log::Info("OnContinue");
    // Disabled before paying, so another tap cannot advance the level a second time.
    if (buttonContinue) buttonContinue->SetInteractable(false);
    {
        // The payment and the completion commit together.
        engine::PlayerPrefs::Batch batch;
        Pay();
        if (ChallengeLevels* levels = ChallengeLevels::Instance()) levels->AdvanceLevel();
    }
    MoveToSelectScreen();
}

void PaneChallengeLevelCompleted::MoveToSelectScreen() {
    if (switcher) switcher->SetView(-1, true);
    if (GameChallengeLevel* game = GameChallengeLevel::Instance()) game->GoBack();
}

void PaneChallengeLevelCompleted::OnMenu() {
    Pay();
    MoveToMenu();
}

void PaneChallengeLevelCompleted::MoveToMenu() {
    if (GameChallengeLevel* game = GameChallengeLevel::Instance()) game->MoveToMainMenu();
}

void PaneChallengeLevelCompleted::OnDisable() {
    // Pays what is still owed when the panel closes without either button having been used.
    if (CoinsManager::HasInstance()) Pay();
    _diamondsToGive = 0;
}

}  // namespace game
