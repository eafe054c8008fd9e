/*
 * Writes the diamond balance into a text, first from the wallet on enabling and then from each
 * change event.
 */
#include "game/ui/Stars.h"

#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/CoinsText.h"

namespace game {

void Stars::SetValue(int n) {
    if (textCoins) textCoins->SetText(CoinsText::FormatAmount(format, n));
}

void Stars::OnEnable() {
    if (autoSetOnEnable)
        if (auto* wallet = CoinsManager::Instance()) SetValue(wallet->Diamonds());
    if (auto* hub = GameEvents::Instance()) {
        hub->onDiamondsChanged.AddListener(this, &Stars::OnDiamondsChanged);
        _subscribed = true;
    }
}

void Stars::OnDisable() {
    // _subscribed pairs each removal with an earlier AddListener, and HasInstance is asked first
    // so that disabling does not reach for a hub that is gone.
    if (!_subscribed || !GameEvents::HasInstance()) return;
    GameEvents::Instance()->onDiamondsChanged.RemoveListener(this, &Stars::OnDiamondsChanged);
    _subscribed = false;
}

}  // namespace game
