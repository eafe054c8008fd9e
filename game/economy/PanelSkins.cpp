/*
 * Builds a grid of slots for each kind on sale, keeps scroll view, dots and footer on one page,
 * and sells items of that page's kind. Swipes and dots both end in OnPageChanged, which stores
 * _LastPage; price, currency, purchase and video reward are worked out from it. A purchase goes
 * from OnUnlockRandom, through the highlight routine when several items are locked, to
 * OnUnlockEnd, which alone takes the money. During the routine _spinning is set and interface
 * input is off; the routine's end or OnDisable undoes both. A slot's position in its grid is also
 * its item index.
 */
#include "game/economy/PanelSkins.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/economy/CoinsManager.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/Levels.h"
#include "game/services/AdManager.h"
#include "game/services/Sfx.h"
#include "game/ui/UIDotsPager.h"
#include "game/ui/UISwitcher.h"

namespace game {

namespace {

constexpr float kShortestStep = 0.1f;
constexpr float kLongestStep = 0.5f;
// Compared with the sum of the waits, so the last step may run a little past it.
constexpr float kSpinTime = 3.0f;
constexpr float kFinalePhase = 0.1f;
const engine::Color kSpinColor{1, 0, 0, 1};

}  // namespace

// The position in this list is the page number, and Awake spawns the grids in the same order, so
// reordering it moves pages and grids together.
const std::vector<ItemType>& PanelSkins::PAGE_TO_ITEM_TYPE() {
    static const std::vector<ItemType> pages{ItemType::Podium, ItemType::Jar, ItemType::Lead};
    return pages;
}

const std::map<ItemType, bool>& PanelSkins::ITEM_TYPE_IS_DIAMOND() {
    static const std::map<ItemType, bool> table{
        {ItemType::Podium, true}, {ItemType::Jar, false}, {ItemType::Lead, false}};
    return table;
}

const std::map<ItemType, std::string>& PanelSkins::RV_TYPE_BY_ITEM_TYPE() {
    static const std::map<ItemType, std::string> table{
        {ItemType::Jar, AdManager::RV_SHOP_GET_JAR_COINS},
        {ItemType::Lead, AdManager::RV_SHOP_GET_LID_COINS},
        {ItemType::Podium, AdManager::RV_SHOP_GET_PODIUM_COINS}};
    return table;
}

// A kind missing from the table counts as sold for coins.
bool PanelSkins::IsDiamond(ItemType type) {
    const auto& table = ITEM_TYPE_IS_DIAMOND();
    auto it = table.find(type);
    return it != table.end() && it->second;
}

// Gives 0 without an active level set, and the slots are then built as not interactable.
int PanelSkins::ItemsCount(ItemType type) {
    const LevelSet* set = Levels::ActiveLevelSet();
    return set ? set->GetItemsCount(type) : 0;
}

std::string PanelSkins::GetSpriteFor(ItemType type) const {
    switch (type) {
        case ItemType::Background:
            return spriteBackgrounds;
        case ItemType::Podium:
            return spritePodiums;
        case ItemType::Lead:
            return spriteLids;
        case ItemType::Candy:
            return spriteFlavors;
        case ItemType::Jar:
            return spriteJars;
    }
    return {};
}

const engine::Template* PanelSkins::GetPrefabFor(ItemType type) const {
    switch (type) {
        case ItemType::Background:
            return prefabBackgrounds;
        case ItemType::Podium:
            return prefabPodiums;
        case ItemType::Lead:
            return prefabLids;
        case ItemType::Candy:
            return prefabFlavors;
        case ItemType::Jar:
            return prefabJars;
    }
    return nullptr;
}

// Accepts an index of -1, which the search methods and an absent selection produce, and answers
// nullptr, so callers test the pointer and not the index.
SkinSlot* PanelSkins::GetSlot(ItemType type, int index) const {
    auto it = _slots.find(type);
    if (it == _slots.end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[static_cast<std::size_t>(index)].get();
}

engine::GameObject* PanelSkins::GetGrid(ItemType type) const {
    auto it = _grids.find(type);
    return it == _grids.end() ? nullptr : it->second.get();
}

ItemType PanelSkins::KindOfLastPage() const {
    const auto& pages = PAGE_TO_ITEM_TYPE();
    return pages[static_cast<std::size_t>(std::clamp(_LastPage, 0, static_cast<int>(pages.size()) - 1))];
}

// The price depends on how many items of the kind are already owned, not on which item is won, so
// it must be read before the new item is unlocked.
int PanelSkins::PriceOfNext(ItemType type) const {
    ItemsManager* items = ItemsManager::Instance();
    CoinsManager* wallet = CoinsManager::Instance();
    if (!items || !wallet) return 0;
    return wallet->GetPriceToUnlock(type, items->unlockables.GetAllItemsUnlockedByTypeCount(type));
}

void PanelSkins::Awake() {
    const auto& pages = PAGE_TO_ITEM_TYPE();
    for (std::size_t i = 0; i < pages.size(); ++i) _indexByItemType[pages[i]] = static_cast<int>(i);
    ItemsManager* items = ItemsManager::Instance();
    const LevelSet* set = Levels::ActiveLevelSet();
    std::vector<int> indices(SLOTS_PER_GRID);
    for (int i = 0; i < SLOTS_PER_GRID; ++i) indices[static_cast<std::size_t>(i)] = i;
    for (ItemType kind : pages) {
        // Of the kinds that have a page only podiums pass this test. Jars and lids get -1, which
        // equals no slot key from 0 to 8, so their grids start without a selected slot.
        const bool selectable = kind == ItemType::Background || kind == ItemType::Podium;
        const int selected = selectable && items ? items->GetSelectedIndex(kind) : -1;
        SpawnGridWithData<int>(
            kind, indices, [items, kind](int i) { return items && items->IsUnlocked(kind, i); }, selected,
            GetPrefabFor(kind), [set, kind](int i) { return set ? set->GetIconFor(kind, i) : Picture(); });
    }
    engine::Ref<PanelSkins> self(this);
    if (scrollRect)
        scrollRect->onPageChanged.AddListener(this, [self](int page) {
            // A swipe moves the dots, which refresh the page.
            if (!self) return;
            if (self->pager && self->pager->selected != page)
                self->pager->SetValue(page, true);
            else if (!self->pager)
                self->OnPageChanged(page);
        });
    if (pager)
        pager->Setup(static_cast<int>(pages.size()), 0, [self](int page) {
            if (self) self->OnPageChanged(page);
        });
    else
        OnPageChanged(0);
}

void PanelSkins::OnEnable() {
    // The first enabling is skipped because the page is already set up at 0 by Awake; later ones
    // return the scroll view and the dots to the first page.
    if (!_firstTime && scrollRect) {
        scrollRect->GoToPage(0, false);
        if (pager && pager->selected != 0) pager->SetValue(0, true);
    }
    _firstTime = false;
}

void PanelSkins::OnDisable() {
    if (!_spinning) return;
    // The routine stops with the panel; nothing was bought, and the slots show their state again.
    _spinning = false;
    // Input was turned off when the spin began, and the routine's own closing lines will not run
    // now; without this call the interface would stay dead.
    engine::EventSystem::current().SetEnabled(true);
    auto it = _slots.find(KindOfLastPage());
    if (it == _slots.end()) return;
    for (auto& slot : it->second) {
        if (!slot) continue;
        slot->SetMarkColor(_markColor);
        slot->ShowCheckBox(true);
        // The spin touches only marks, ticks and tint, so replaying the slot's own flags brings
        // back what was shown before it.
        slot->UpdateState(slot->isActive, slot->isSelected, slot->isInteractable);
    }
}

void PanelSkins::OnPageChanged(int page) {
    const auto& pages = PAGE_TO_ITEM_TYPE();
    _LastPage = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
    const ItemType kind = KindOfLastPage();
    if (imageWithTitle) imageWithTitle->SetText(GetSpriteFor(kind));
    // The comparison stops a loop: a swipe has already moved the scroll view, so only a change
    // that came from elsewhere has to scroll it.
    if (scrollRect && scrollRect->currentPage() != _LastPage) scrollRect->GoToPage(_LastPage, true);
    if (!switcherFooter) return;
    switcherFooter->gameObject()->SetActive(true);
    ItemsManager* items = ItemsManager::Instance();
    // The offer stays up while at least one item of the kind is locked; with none left, or without
    // an ItemsManager, view 2 is shown.
    if (items && !items->GetAllItemsLockedByType(kind).empty()) {
        switcherFooter->SetView(0);
        const bool diamond = IsDiamond(kind);
        if (textUnlockRandomValue) textUnlockRandomValue->SetText(std::to_string(PriceOfNext(kind)));
        if (textWatchAddValue)
            textWatchAddValue->SetText("+" + std::to_string(diamond ? CoinsManager::REWARD_WATCH_ADD_DIAMONDS
                                                                    : CoinsManager::REWARD_WATCH_ADD_COINS));
        const Look& look = diamond ? spriteDiamond : spriteCoin;
        if (look && imageUnlockRandomValue) look(*imageUnlockRandomValue);
        if (look && imageWatchAddValue) look(*imageWatchAddValue);
    } else {
        switcherFooter->SetView(2);
    }
}

// Checks that the player can pay but takes nothing yet, so a spin that is cut short costs nothing.
void PanelSkins::OnUnlockRandom() {
    if (_spinning) return;
    const ItemType kind = KindOfLastPage();
    const int price = PriceOfNext(kind);
    CoinsManager* wallet = CoinsManager::Instance();
    ItemsManager* items = ItemsManager::Instance();
    if (!wallet || !items) return;
    const bool diamond = IsDiamond(kind);
    if (!(diamond ? wallet->HasDiamonds(price) : wallet->HasCoins(price))) {
        if (textInfo) textInfo->SetText(diamond ? "Not enough diamonds" : "Not enough coins");
        if (animatorInfo) animatorInfo->SetTrigger("info");
        Sfx::Play(Sfx::SfxID::Error);
        return;
    }
    const std::vector<int> locked = items->GetAllItemsLockedByType(kind);
    if (locked.empty()) return;
    // With one item left there is nothing to choose between, so it is bought at once without the
    // spin.
    if (locked.size() == 1) {
        OnUnlockEnd(locked.front());
        return;
    }
    engine::Ref<PanelSkins> self(this);
    StartCoroutine(UnlockRandomCo(kind, [self](int won) {
        if (self) self->OnUnlockEnd(won);
    }));
}

void PanelSkins::OnUnlockEnd(int newItemIdx) {
    const ItemType kind = KindOfLastPage();
    ItemsManager* items = ItemsManager::Instance();
    CoinsManager* wallet = CoinsManager::Instance();
    if (!items || !wallet) return;
    // Read ahead of Unlock, which raises the owned count: with 2 owned the player pays the price
    // for a count of 2, not 3.
    const int price = PriceOfNext(kind);
    {
        // The item, its price and the selection commit together: a kill between them must not
        // give the item for free.
        engine::PlayerPrefs::Batch batch;
        items->Unlock(kind, newItemIdx);
        if (IsDiamond(kind))
            wallet->RemoveDiamonds(price);
        else
            wallet->RemoveCoins(price);
        // Must come before SetSelectedIndex, while the old selection can still be looked up.
        if (SkinSlot* old = GetSlot(kind, items->GetSelectedIndex(kind))) old->ShowMark(false);
        items->SetSelectedIndex(kind, newItemIdx);
    }
    if (SkinSlot* slot = GetSlot(kind, newItemIdx)) slot->UpdateState(true, true, true);
    // Listeners are told after the batch has closed, so they find the item, the balance and the
    // selection already updated.
    if (GameEvents* hub = GameEvents::Instance()) {
        hub->onItemUnlocked.Invoke(kind, newItemIdx);
        hub->onItemChanged.Invoke(kind, newItemIdx);
    }
    Sfx::Play(Sfx::SfxID::LevelCompleted);
    // Refreshes the footer with the price of the following item, or switches it to view 2 if this
    // was the last one.
    OnPageChanged(_LastPage);
}

// Slots past the catalogue are never offered: the spin lands on items that exist.
int PanelSkins::GetFirstUnlockableInList(ItemType type) const {
    auto it = _slots.find(type);
    if (it == _slots.end()) return -1;
    for (std::size_t i = 0; i < it->second.size(); ++i) {
        const SkinSlot* s = it->second[i].get();
        if (s && !s->isActive && s->isInteractable) return static_cast<int>(i);
    }
    return -1;
}

int PanelSkins::GetNextUnlockableInList(ItemType type, int old) const {
    auto it = _slots.find(type);
    if (it == _slots.end() || it->second.empty()) return -1;
    const int n = static_cast<int>(it->second.size());
    // Counting up to n brings the search back to `old` itself, so a sole remaining candidate is
    // returned again instead of -1.
    for (int k = 1; k <= n; ++k) {
        // Wraps in both directions: with n = 9, old = 8 and k = 1 give 0, and the second modulo
        // keeps a negative `old` inside the list.
        const int j = ((old + k) % n + n) % n;
        const SkinSlot* s = it->second[static_cast<std::size_t>(j)].get();
        if (s && !s->isActive && s->isInteractable) return j;
    }
    return -1;
}

// The button stays disabled until OnRewarded or OnNotRewarded answers, so a second video cannot be
// requested from it meanwhile.
void PanelSkins::showGet300RV() {
    if (buttonUnlock) buttonUnlock->SetInteractable(false);
    auto placement = RV_TYPE_BY_ITEM_TYPE().find(KindOfLastPage());
    AdManager::ShowRewardedAdTo(
        this, &PanelSkins::OnRewarded, &PanelSkins::OnNotRewarded,
        placement != RV_TYPE_BY_ITEM_TYPE().end() ? placement->second : std::string());
}

void PanelSkins::OnRewarded() {
    // Done before the wallet check, so the early return cannot leave the button disabled.
    if (buttonUnlock) buttonUnlock->SetInteractable(true);
    CoinsManager* wallet = CoinsManager::Instance();
    if (!wallet) return;
    if (IsDiamond(KindOfLastPage()))
        wallet->AddDiamonds(CoinsManager::REWARD_WATCH_ADD_DIAMONDS);
    else
        wallet->AddCoins(CoinsManager::REWARD_WATCH_ADD_COINS);
}

void PanelSkins::OnNotRewarded() {
    if (buttonUnlock) buttonUnlock->SetInteractable(true);
}

// Lights the unowned slots in turn, flashes the one it stops on and hands its index to the
// callback. If there is no candidate, both loops are passed over, input comes back and the
// callback is not called.
engine::Routine PanelSkins::UnlockRandomCo(ItemType itemType, std::function<void(int)> callback) {
    _spinning = true;
    engine::EventSystem::current().SetEnabled(false);
    int idx = GetFirstUnlockableInList(itemType);
    // Saved before any slot is tinted, because OnDisable has no other record of the normal colour.
    if (SkinSlot* first = GetSlot(itemType, idx)) _markColor = first->MarkColor();
    // The mark doubles as the moving highlight, so the mark of the chosen item has to be hidden
    // too.
    if (auto it = _slots.find(itemType); it != _slots.end())
        for (auto& slot : it->second)
            if (slot) slot->ShowMark(false);
    float t = 0;
    int last = idx;
    while (t < kSpinTime && idx >= 0) {
        SkinSlot* slot = GetSlot(itemType, idx);
        if (!slot) break;
        slot->ShowMark(true);
        slot->ShowCheckBox(false);
        const engine::Color color = slot->MarkColor();
        slot->SetMarkColor(kSpinColor);
        // Slow at both ends, fastest in the middle.
        const float dt = engine::Mathf::Lerp(
            kLongestStep, kShortestStep, std::sin(engine::Mathf::Clamp01(t / kSpinTime) * engine::Mathf::PI));
        // At t = 0 the sine is 0 and the wait 0.5 s; at t = 0.5 the sine is 0.5 and the wait 0.3
        // s; around t = 1.5 it nears 0.1 s.
        co_await engine::WaitForSeconds(dt);
        slot->SetMarkColor(color);
        slot->ShowCheckBox(true);
        slot->ShowMark(false);
        Sfx::Play(Sfx::SfxID::CandyCollided);
        // Keeps the slot that was just lit. `idx` moves on to one the player has not seen
        // highlighted yet, so it cannot serve as the winner when the loop ends.
        last = idx;
        // Adds the requested wait, not measured time, so slow frames do not change the number of
        // steps.
        t += dt;
        idx = GetNextUnlockableInList(itemType, idx);
    }
    if (SkinSlot* won = GetSlot(itemType, last)) {
        won->ShowCheckBox(false);
        const engine::Color color = won->MarkColor();
        won->SetMarkColor(kSpinColor);
        // Phases 0, 2 and 4 show the mark and 1 and 3 hide it: three flashes in half a second,
        // ending lit.
        for (int phase = 0; phase < 5; ++phase) {
            won->ShowMark(phase % 2 == 0);
            co_await engine::WaitForSeconds(kFinalePhase);
        }
        won->SetMarkColor(color);
        won->ShowMark(true);
        won->ShowCheckBox(true);
    }
    // Input and the flag are restored before the callback, so the purchase runs with the spin over
    // and a later OnDisable has nothing to undo.
    engine::EventSystem::current().SetEnabled(true);
    _spinning = false;
    if (last >= 0 && callback) callback(last);
}

}  // namespace game
