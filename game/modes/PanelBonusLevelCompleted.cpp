#include "game/modes/PanelBonusLevelCompleted.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/levels/Levels.h"
#include "game/modes/GameBonusLevel.h"
#include "game/services/AdManager.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"
#include "game/ui/UISwitcher.h"

namespace game {

void PanelBonusLevelCompleted::Awake() {
    engine::Ref<PanelBonusLevelCompleted> self(this);
    if (buttonContinue)
        buttonContinue->onClick.AddListener(this, [self] {
            if (self) self->OnContinue();
        });
    if (buttonMenu)
        buttonMenu->onClick.AddListener(this, [self] {
            if (self) self->OnMenu();
        });
    if (buttonDouble)
        buttonDouble->onClick.AddListener(this, [self] {
            if (self) self->OnDouble();
        });
}

int PanelBonusLevelCompleted::GetBaseReward() const {
    CoinsManager* wallet = CoinsManager::Instance();
    return wallet ? wallet->GetBonusBaseLevelCompletedReward() : 0;
}

int PanelBonusLevelCompleted::GetDoubleReward() const {
    CoinsManager* wallet = CoinsManager::Instance();
    return wallet ? wallet->GetBonusDoubleLevelCompletedReward() : 0;
}

void PanelBonusLevelCompleted::OnEnable() {
    if (switcher) switcher->SetView(0, true);
    Bgm::Stop();
    Sfx::Play(Sfx::SfxID::LevelCompleted);
    if (conferttiPs) conferttiPs->SetActive(true);
    _coinsToGive = engine::Mathf::RoundToInt(_lastScore * static_cast<float>(GetBaseReward()));
    if (textYouGot) textYouGot->SetText(fmt::format("+{0}", _coinsToGive));
    if (textTriple)
        textTriple->SetText(fmt::format(
            "+{0}", engine::Mathf::RoundToInt(_lastScore * static_cast<float>(GetDoubleReward()))));
}

void PanelBonusLevelCompleted::OnDouble() {
    if (buttonDouble) buttonDouble->gameObject()->SetActive(false);
    RewardedVideo_Click();
}

void PanelBonusLevelCompleted::RewardedVideo_Click() {
    if (buttonContinue) buttonContinue->SetInteractable(false);
    if (buttonMenu) buttonMenu->SetInteractable(false);
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        RewardedVideo_Failed();
        return;
    }
    engine::Ref<PanelBonusLevelCompleted> self(this);
    ads->ShowRewardedAd(
        [self] {
            if (self) self->RewardedVideo_Success();
        },
        [self] {
            if (self) self->RewardedVideo_Failed();
        },
        AdManager::RV_BONUS_DOUBLE_COINS);
}

void PanelBonusLevelCompleted::RewardedVideo_Success() {
    // Replaces the base amount, it is not added to it.
    _coinsToGive = engine::Mathf::RoundToInt(_lastScore * static_cast<float>(GetDoubleReward()));
    if (buttonContinue) buttonContinue->SetInteractable(true);
    if (buttonMenu) buttonMenu->SetInteractable(true);
    OnContinue();
}

void PanelBonusLevelCompleted::RewardedVideo_Failed() {
    if (buttonContinue) buttonContinue->SetInteractable(true);
    if (buttonMenu) buttonMenu->SetInteractable(true);
}

void PanelBonusLevelCompleted::OnContinue() {
    engine::Log::Info("OnContinue");
    if (buttonContinue) buttonContinue->SetInteractable(false);
    if (_coinsToGive > 0) {
        // The payment and the bonus record commit together.
        engine::PlayerPrefs::Batch batch;
        if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddCoins(_coinsToGive);
        _coinsToGive = 0;
        Levels::SetLastBonusLevelIndex(Levels::AbsoluteLevelIndex());
    }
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
        _coinsToGive = 0;
    }
    MoveToMenu();
}

void PanelBonusLevelCompleted::MoveToMenu() {
    if (GameBonusLevel* game = GameBonusLevel::Instance()) game->MoveToMainMenu();
}

void PanelBonusLevelCompleted::OnDisable() {
    if (_coinsToGive > 0) {
        engine::PlayerPrefs::Batch batch;
        if (CoinsManager::HasInstance()) CoinsManager::Instance()->AddCoins(_coinsToGive);
        _coinsToGive = 0;
        Levels::SetLastBonusLevelIndex(Levels::AbsoluteLevelIndex());
    }
}

}  // namespace game
