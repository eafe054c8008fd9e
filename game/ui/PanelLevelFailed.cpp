/*
 * Shows the consolation amount on the failed card and pays it when the player leaves. Start fills
 * the text from the wallet and wires the buttons; both exits then take the same path: latch
 * _leaving, pay, start an asynchronous load of their scene.
 */
#include "game/ui/PanelLevelFailed.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/CoinsText.h"
#include "game/scenes/SceneIndex.h"
#include "game/ui/PanelManager.h"

namespace game {

void PanelLevelFailed::Start() {
    if (textYouGot)
        if (auto* wallet = CoinsManager::Instance()) textYouGot->SetValue(wallet->rewardCoinsForFailed);
    engine::Ref<PanelLevelFailed> self(this);
    if (buttonRestart)
        buttonRestart->onClick.AddListener(this, [self] {
            if (self) self->OnRestart();
        });
    if (buttonMenu)
        buttonMenu->onClick.AddListener(this, [self] {
            if (self) self->OnMenu();
        });
}

void PanelLevelFailed::PayFailedCoins() {
    // The card promises these coins: they are paid when the player leaves it.
    if (_paid) return;
    _paid = true;
    if (auto* wallet = CoinsManager::Instance())
        if (wallet->rewardCoinsForFailed > 0) wallet->AddCoins(wallet->rewardCoinsForFailed);
}

void PanelLevelFailed::OnRestart() {
    // The load is asynchronous, so the card can still be tapped for a while; a second tap on
    // either button ends here and starts no second load.
    if (_leaving) return;
    _leaving = true;
    PayFailedCoins();
    engine::SceneManager::LoadSceneAsync(SceneIndex::Game);
    if (PanelManager::HasInstance()) PanelManager::Instance()->hidePanels();
}

void PanelLevelFailed::OnMenu() {
    if (_leaving) return;
    _leaving = true;
    PayFailedCoins();
    engine::SceneManager::LoadSceneAsync(SceneIndex::MainMenu);
}

}  // namespace game
