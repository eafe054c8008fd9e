#include "game/ui/PanelMainMenu.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SceneManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/RewardPanel.h"
#include "game/scenes/SceneIndex.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UISwitcher.h"
#include "game/ui/YouGotAnimation.h"

namespace game {

void PanelMainMenu::Start() {
    StartCoroutine(StartCo());
}

engine::Routine PanelMainMenu::StartCo() {
    // The play button stays inert until the reward had its chance to show.
    co_await engine::WaitForSeconds(1.0f);
    ShowDailyReward();
    if (buttonPlay && !_wired) {
        buttonPlay->onClick.AddListener(this, &PanelMainMenu::OnClickStoryMode);
        _wired = true;
    }
}

void PanelMainMenu::OnClickStoryMode() {
    if (SceneManager* loader = SceneManager::Instance()) loader->LoadScene(SceneIndex::Game);
}

void PanelMainMenu::ShowDailyReward() {
    // The flag is set before the checks below, so a missing manager, a reward that is not coins or
    // a missing panel also uses up the one offer.
    if (_rewardOffered) return;
    _rewardOffered = true;
    DailyRewardManager* daily = DailyRewardManager::Instance();
    if (!daily) return;
    const DailyRewardManager::Reward reward = daily->GetTodaysReward();
    // Diamonds and items are not the menu's to give.
    if (reward.type != DailyRewardManager::RewardType::Coins) return;
    PanelManager* panels = PanelManager::Instance();
    RewardPanel* panel = panels ? panels->showPanel<RewardPanel>(REWARD_PANEL) : nullptr;
    if (!panel) return;
    // Kept so that OnReceiveCoins can switch the panel's view and read where its coin text stands.
    _rewardPanel = panel;
    engine::Ref<PanelMainMenu> self(this);
    panel
        ->Init(reward.count,
               [self](bool didReceive, int coins) {
                   if (self) self->OnReceiveCoins(didReceive, coins);
               })
        ->Show(false);
}

void PanelMainMenu::OnReceiveCoins(bool didReceive, int coins) {
    CoinsManager* wallet = CoinsManager::Instance();
    RewardPanel* panel = _rewardPanel.get();
    if (didReceive && coins > 0 && wallet && youGot) {
        // The coins leave from the panel's own coin; the reveal reads the balance before the
        // payment below.
        if (youGot->coin && panel)
            if (auto* icon = panel->transform()->Find("Card/Body/Coin"))
                youGot->coin->transform()->SetPosition(icon->position());
        youGot->StartAnimation(coins);
    }
    {
        // Paid and claimed in one commit: a kill between the two must neither pay twice
        // tomorrow nor lose today's claim.
        engine::PlayerPrefs::Batch together;
        if (wallet && coins > 0) wallet->AddCoins(coins);
        if (DailyRewardManager* daily = DailyRewardManager::Instance()) daily->ResetDaysSinceLastLogin();
    }
    if (panel && panel->switcher) panel->switcher->SetView(1);
    if (PanelManager* panels = PanelManager::Instance()) panels->hidePanels();
}

}  // namespace game
