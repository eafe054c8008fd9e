/*
 * Decides whether the shop badge shows, on enable and again whenever coins or diamonds change. The
 * listeners live from OnEnable to OnDisable.
 */
#include "game/ui/ButtonStore.h"

#include "engine/core/GameObject.h"
#include "game/core/GameEvents.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/PanelSkins.h"
#include "game/levels/ItemsManager.h"

namespace game {

bool ButtonStore::CheckHasItemsAvailableToPurchase() {
    ItemsManager* items = ItemsManager::Instance();
    CoinsManager* wallet = CoinsManager::Instance();
    if (!items || !wallet) return false;
    for (ItemType type : PanelSkins::PAGE_TO_ITEM_TYPE()) {
        // A page with nothing left to unlock must not light the badge, however large the balance.
        if (items->GetAllItemsLockedByType(type).empty()) continue;
        // The price depends on how many items of the type are already unlocked.
        const int price =
            wallet->GetPriceToUnlock(type, items->unlockables.GetAllItemsUnlockedByTypeCount(type));
        // Podiums are paid for in diamonds, the other types in coins.
        const int balance = type == ItemType::Podium ? wallet->Diamonds() : wallet->Coins();
        if (balance >= price) return true;
    }
    return false;
}

// The argument only fits the events' signature; balances are read afresh.
void ButtonStore::Refresh(int) {
    if (exclamation) exclamation->SetActive(CheckHasItemsAvailableToPurchase());
}

void ButtonStore::OnEnable() {
    Refresh();
    if (GameEvents* hub = GameEvents::Instance()) {
        hub->onCoinsChanged.AddListener(this, &ButtonStore::Refresh);
        hub->onDiamondsChanged.AddListener(this, &ButtonStore::Refresh);
        _subscribed = true;
    }
}

void ButtonStore::OnDisable() {
    if (!_subscribed || !GameEvents::HasInstance()) return;
    GameEvents::Instance()->onCoinsChanged.RemoveListener(this, &ButtonStore::Refresh);
    GameEvents::Instance()->onDiamondsChanged.RemoveListener(this, &ButtonStore::Refresh);
    _subscribed = false;
}

}  // namespace game
