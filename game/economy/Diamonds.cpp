/*
 * Shows the wallet's diamond balance on enable and again whenever the hub reports a change,
 * listening from enable to disable.
 */
#include "game/economy/Diamonds.h"

#include "game/core/GameEvents.h"
#include "game/economy/CoinsManager.h"

namespace game {

void Diamonds::OnEnable() {
    // CoinsText::OnEnable is not called, so autoSetOnEnable has no effect here.
    if (auto* wallet = CoinsManager::Instance()) SetValue(wallet->Diamonds());
    if (auto* hub = GameEvents::Instance()) {
        hub->onDiamondsChanged.AddListener(this, &Diamonds::OnDiamondsChanged);
        _subscribed = true;
    }
}

void Diamonds::OnDisable() {
    if (!_subscribed || !GameEvents::HasInstance()) return;
    GameEvents::Instance()->onDiamondsChanged.RemoveListener(this, &Diamonds::OnDiamondsChanged);
    _subscribed = false;
}

void Diamonds::OnDiamondsChanged(int) {
    if (auto* wallet = CoinsManager::Instance()) SetValue(wallet->Diamonds());
}

}  // namespace game
