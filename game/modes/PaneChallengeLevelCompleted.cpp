#include "game/modes/PaneChallengeLevelCompleted.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/levels/ChallengeLevels.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/services/AdManager.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"
#include "game/ui/UISwitcher.h"

namespace game {

void PaneChallengeLevelCompleted::Awake() {
    engine::Ref<PaneChallengeLevelCompleted> self(this);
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

int PaneChallengeLevelCompleted::GetBaseReward() {
    if (_BaseReward == 0) _BaseReward = engine::Random::Range(25, 50);
    return _BaseReward;
}

int PaneChallengeLevelCompleted::GetDoubleReward() {
    return GetBaseReward() *
           (CoinsManager::Instance() ? CoinsManager::Instance()->challengeRewardMultiplier : 2);
}

void PaneChallengeLevelCompleted::OnEnable() {
    if (switcher) switcher->SetView(0, true);
    Bgm::Stop();
    Sfx::Play(Sfx::SfxID::LevelCompleted);
    if (conferttiPs) conferttiPs->SetActive(true);
    const bool replay = ChallengeLevels::DidCompleteLevel(ChallengeLevels::LevelIndex());
    const float factor = replay ? 0.5f : 1.0f;
    const int base = GetBaseReward();
    _diamondsToGive = engine::Mathf::RoundToInt(factor * (_lastScore * static_cast<float>(base)));
    if (textYouGot) textYouGot->SetText(fmt::format("+{0}", _diamondsToGive));
    if (textTriple)
        textTriple->SetText(fmt::format(
            "+{0}",
            engine::Mathf::RoundToInt(factor * (_lastScore * static_cast<float>(GetDoubleReward())))));
}

void PaneChallengeLevelCompleted::OnDouble() {
    if (buttonDouble) buttonDouble->gameObject()->SetActive(false);
    RewardedVideo_Click();
}

void PaneChallengeLevelCompleted::RewardedVideo_Click() {
    if (buttonContinue) buttonContinue->SetInteractable(false);
    if (buttonMenu) buttonMenu->SetInteractable(false);
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        RewardedVideo_Failed();
        return;
    }
    engine::Ref<PaneChallengeLevelCompleted> self(this);
    ads->ShowRewardedAd(
        [self] {
            if (self) self->RewardedVideo_Success();
        },
        [self] {
            if (self) self->RewardedVideo_Failed();
        },
        AdManager::RV_CHALLENGE_DOUBLE_COINS);
}

void PaneChallengeLevelCompleted::RewardedVideo_Success() {
    // Replaces the base amount, with no replay factor.
    _diamondsToGive = engine::Mathf::RoundToInt(_lastScore * static_cast<float>(GetDoubleReward()));
    if (buttonContinue) buttonContinue->SetInteractable(true);
    if (buttonMenu) buttonMenu->SetInteractable(true);
    OnContinue();
}

void PaneChallengeLevelCompleted::RewardedVideo_Failed() {
    if (buttonContinue) buttonContinue->SetInteractable(true);
    if (buttonMenu) buttonMenu->SetInteractable(true);
}

void PaneChallengeLevelCompleted::Pay() {
    if (_diamondsToGive <= 0) return;
    if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddDiamonds(_diamondsToGive);
    _diamondsToGive = 0;
}

void PaneChallengeLevelCompleted::OnContinue() {
    engine::Log::Info("OnContinue");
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
    if (_diamondsToGive > 0 && CoinsManager::HasInstance())
        CoinsManager::Instance()->AddDiamonds(_diamondsToGive);
    _diamondsToGive = 0;
}

}  // namespace game
