/*
 * Runs the background shop button. The next item and its price are worked out anew from the items
 * manager and the wallet each time, so nothing about ownership is cached here. A click unlocks the
 * item and then takes the coins; the two events this raises come back to the listeners below,
 * which redraw the button and pieces and play the effects. A background unlocked elsewhere with
 * the same event takes the same path.
 */
#include "game/economy/ButtonBuyBackground.h"
#include "engine/core/PlayerPrefs.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/economy/CoinsManager.h"
#include "game/levels/ItemsManager.h"
#include "game/services/Sfx.h"

namespace game {

namespace {

// Walks the whole subtree, the starting object included, so a piece may hold several flash layers
// at any depth.
void CollectFlashes(engine::Transform* t, std::vector<engine::Ref<engine::Image>>& out) {
    if (!t) return;
    if (t->gameObject()->name() == "Flash")
        if (auto* img = t->gameObject()->GetComponent<engine::Image>()) out.emplace_back(img);
    for (int i = 0; i < t->childCount(); ++i) CollectFlashes(t->GetChild(i), out);
}

}  // namespace

void ButtonBuyBackground::Awake() {
    if (button) button->onClick.AddListener(this, &ButtonBuyBackground::OnClick);
    // Each piece flashes on its own.
    _flashes.assign(backgroundElements.size(), {});
    // `_flashes` keeps the indices of `backgroundElements`; an empty element leaves an empty list
    // in its place.
    for (std::size_t i = 0; i < backgroundElements.size(); ++i)
        if (backgroundElements[i]) CollectFlashes(backgroundElements[i]->transform(), _flashes[i]);
}

void ButtonBuyBackground::OnEnable() {
    if (GameEvents* hub = GameEvents::Instance()) {
        hub->onCoinsChanged.AddListener(this, &ButtonBuyBackground::OnCoinsChanged);
        hub->onItemUnlocked.AddListener(this, &ButtonBuyBackground::OnItemUnlocked);
        _subscribed = true;
    }
    // Changes made while this was disabled raised no call here, so both views are refreshed now.
    UpdateButton();
    UpdateBackgroundElements();
}

void ButtonBuyBackground::OnDisable() {
    // HasInstance comes first because Instance() could create a new hub just to unsubscribe from
    // it.
    if (!_subscribed || !GameEvents::HasInstance()) return;
    GameEvents::Instance()->onCoinsChanged.RemoveListener(this, &ButtonBuyBackground::OnCoinsChanged);
    GameEvents::Instance()->onItemUnlocked.RemoveListener(this, &ButtonBuyBackground::OnItemUnlocked);
    _subscribed = false;
}

// A background got elsewhere (a reward) is skipped, never sold a second time.
int ButtonBuyBackground::NextBackground() const {
    ItemsManager* items = ItemsManager::Instance();
    if (!items) return -1;
    for (int i = 0; i < static_cast<int>(backgroundElements.size()); ++i)
        if (!items->IsUnlocked(ItemType::Background, i)) return i;
    return -1;
}

// The price follows the number owned, not the index sold: with backgrounds 0 and 2 owned, the next
// is 1 and costs the entry for two owned, 280. The 0 for a missing manager does not make a sale,
// as the callers check for the item and the wallet themselves.
int ButtonBuyBackground::Price() const {
    ItemsManager* items = ItemsManager::Instance();
    CoinsManager* wallet = CoinsManager::Instance();
    if (!items || !wallet) return 0;
    return wallet->GetPriceToUnlock(ItemType::Background,
                                    items->unlockables.GetAllItemsUnlockedByTypeCount(ItemType::Background));
}

void ButtonBuyBackground::UpdateButton() {
    if (!button) return;
    // Also true when there is no items manager; the button is then hidden before a price is asked
    // for.
    if (NextBackground() < 0) {
        button->gameObject()->SetActive(false);
        if (haveCoinsGo) haveCoinsGo->SetActive(false);
        return;
    }
    const int price = Price();
    if (textCoins) textCoins->SetText(std::to_string(price));
    CoinsManager* wallet = CoinsManager::Instance();
    const bool affordable = wallet && wallet->HasCoins(price);
    button->SetInteractable(affordable);
    if (auto* face = dynamic_cast<engine::Image*>(button->targetGraphic())) {
        const Look& look = affordable ? materialGlow : materialDefault;
        if (look) look(*face);
    }
    if (haveCoinsGo) haveCoinsGo->SetActive(affordable);
}

void ButtonBuyBackground::UpdateBackgroundElements() {
    ItemsManager* items = ItemsManager::Instance();
    for (std::size_t i = 0; i < backgroundElements.size(); ++i)
        if (backgroundElements[i])
            backgroundElements[i]->SetActive(items &&
                                             items->IsUnlocked(ItemType::Background, static_cast<int>(i)));
}

void ButtonBuyBackground::OnClick() {
    if (NextBackground() < 0) return;
    // Read before the unlock, which moves the price on: with one background owned it is 100 here
    // and would be 280 afterwards.
    const int price = Price();
    if (textCoins) textCoins->SetText(std::to_string(price));
    CoinsManager* wallet = CoinsManager::Instance();
    if (!wallet || !wallet->HasCoins(price)) return;
    // The item and its price commit together: a kill between them must not give it for free.
    engine::PlayerPrefs::Batch batch;
    // The unlock event redraws the button while the old balance still stands; RemoveCoins then
    // raises onCoinsChanged, which redraws it with the final one.
    UnlockNextBackground();
    wallet->RemoveCoins(price);
}

void ButtonBuyBackground::UnlockNextBackground() {
    const int index = NextBackground();
    ItemsManager* items = ItemsManager::Instance();
    if (index < 0 || !items) return;
    items->Unlock(ItemType::Background, index);
    if (GameEvents* hub = GameEvents::Instance()) hub->onItemUnlocked.Invoke(ItemType::Background, index);
}

// The payload is ignored: UpdateButton asks the wallet for the stored balance.
void ButtonBuyBackground::OnCoinsChanged(int) {
    UpdateButton();
}

void ButtonBuyBackground::OnItemUnlocked(ItemType type, int index) {
    if (type != ItemType::Background) return;
    UpdateBackgroundElements();
    // One got elsewhere moves the price on too.
    UpdateButton();
    if (ps) {
        // Off and on again restarts the effect even if it is still showing from the last purchase.
        ps->SetActive(false);
        ps->SetActive(true);
    }
    Sfx::Play(Sfx::SfxID::Spark);
    // An index without a piece still gets the sound and the effect, but has nothing to flash.
    if (index < 0 || index >= static_cast<int>(_flashes.size())) return;
    ItemsManager* items = ItemsManager::Instance();
    if (!items) return;
    // The fades run on the items manager, so they are not tied to the life of this component.
    for (auto& flash : _flashes[static_cast<std::size_t>(index)])
        if (flash) items->StartCoroutine(AnimateImageCo(flash, 0.25f));
}

// Alpha falls from 1 to 0: with `t` 0.25, it is 0.6 after 0.1 s. The image is checked each frame
// because it may be destroyed during the fade.
engine::Routine ButtonBuyBackground::AnimateImageCo(engine::Ref<engine::Image> image, float t) {
    for (float elapsed = 0; elapsed < t; elapsed += engine::Time::deltaTime()) {
        if (!image) co_return;
        image->SetColor({1, 1, 1, 1 - std::clamp(elapsed / t, 0.0f, 1.0f)});
        co_await engine::NextFrame{};
    }
    if (image) image->SetColor({1, 1, 1, 0});
}

}  // namespace game
