/*
 * Turns the fill into coins when the panel is enabled and holds them in _coinsToGive until the
 * player leaves. The fill must be set before that, because OnEnable reads it immediately. A
 * watched video swaps in the larger amount, then the shared code calls OnContinue, which pays,
 * records the bonus level and moves on.
 */
#include "game/modes/PanelBonusLevelCompleted.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/economy/CoinsManager.h"
#include "game/levels/Levels.h"
#include "game/modes/GameBonusLevel.h"
#include "game/services/AdManager.h"
#include "game/ui/UISwitcher.h"

namespace game {

int PanelBonusLevelCompleted::GetBaseReward() const {
    CoinsManager* wallet = CoinsManager::Instance();
    // With no wallet the reward is 0, so nothing becomes owed.
    return wallet ? wallet->GetBonusBaseLevelCompletedReward() : 0;
}

int PanelBonusLevelCompleted::GetDoubleReward() const {
    CoinsManager* wallet = CoinsManager::Instance();
    return wallet ? wallet->GetBonusDoubleLevelCompletedReward() : 0;
}

void PanelBonusLevelCompleted::OnEnable() {
    // A base of 100 and a fill of 0.75 give 75 coins.
    _coinsToGive = engine::Mathf::RoundToInt(_lastScore * static_cast<float>(GetBaseReward()));
    Open(_coinsToGive, engine::Mathf::RoundToInt(_lastScore * static_cast<float>(GetDoubleReward())));
}

void PanelBonusLevelCompleted::TakeVideoReward() {
    // Replaces the base amount, it is not added to it.
    _coinsToGive = engine::Mathf::RoundToInt(_lastScore * static_cast<float>(GetDoubleReward()));
}

std::string PanelBonusLevelCompleted::VideoType() const {
    return AdManager::RV_BONUS_DOUBLE_COINS;
}

void PanelBonusLevelCompleted::PayAndRecord() {
    // The amount doubles as the paid marker: it is zeroed below, so the OnDisable that follows
    // OnContinue finds nothing left to pay.
    if (_coinsToGive <= 0) return;
    engine::PlayerPrefs::Batch batch;
    if (CoinsManager::HasInstance()) CoinsManager::Instance()->AddCoins(_coinsToGive);
    _coinsToGive = 0;
    Levels::SetLastBonusLevelIndex(Levels::AbsoluteLevelIndex());
}

void PanelBonusLevelCompleted::OnContinue() {
    engine::Log::Info("OnContinue");
    if (buttonContinue) buttonContinue->SetInteractable(false);
    PayAndRecord();
    MoveToNextLevel();
}

void PanelBonusLevelCompleted::MoveToNextLevel() {
    if (switcher) switcher->SetView(-1, true);
    engine::Log::Info("MoveToNextLevel");
    if (GameBonusLevel* game = GameBonusLevel::Instance()) game->MoveToNextLevel();
}

void PanelBonusLevelCompleted::OnMenu() {
    if (_coinsToGive > 0) {
        if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddCoins(_coinsToGive);
        // Cleared so that PayAndRecord, called from OnDisable, does not pay the same coins again.
        _coinsToGive = 0;
    }
    MoveToMenu();
}

void PanelBonusLevelCompleted::MoveToMenu() {
    if (GameBonusLevel* game = GameBonusLevel::Instance()) game->MoveToMainMenu();
}

void PanelBonusLevelCompleted::OnDisable() {
    // Catches a panel that is closed with coins still owed.
    PayAndRecord();
}

}  // namespace game
