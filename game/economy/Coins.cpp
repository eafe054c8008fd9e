/*
 * Shows the wallet's balance on enable and again at each coin event. The first read is needed
 * because changes made while the counter was disabled did not reach it.
 */
#include "game/economy/Coins.h"

#include "game/core/GameEvents.h"
#include "game/economy/CoinsManager.h"

namespace game {

void Coins::OnEnable() {
    if (auto* wallet = CoinsManager::Instance()) SetValue(wallet->Coins());
    if (auto* hub = GameEvents::Instance()) {
        hub->onCoinsChanged.AddListener(this, &Coins::OnCoinsChanged);
        _subscribed = true;
    }
}

void Coins::OnDisable() {
    // Checked through HasInstance so that disabling never creates a hub.
    if (!_subscribed || !GameEvents::HasInstance()) return;
    GameEvents::Instance()->onCoinsChanged.RemoveListener(this, &Coins::OnCoinsChanged);
    _subscribed = false;
}

void Coins::OnCoinsChanged(int) {
    if (auto* wallet = CoinsManager::Instance()) SetValue(wallet->Coins());
}

}  // namespace game
