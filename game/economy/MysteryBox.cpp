/*
 * Runs a pick-a-slot prize screen in which keys open slots and each opened slot pays something
 * out. Init picks one of two modes, an item hidden among diamond prizes or coins in every slot,
 * and OnEnable then deals a fresh board from what Init stored, so Init has to come first. A tap
 * passes through OnSlotClick, which spends the key, to the slot's Unlock, whose callback reaches
 * UnlockSlot, where the reward is paid. Extra keys come from a rewarded video, and Claim_Click
 * hands control back through the callback given to Init.
 */
#include "game/economy/MysteryBox.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/economy/MysteryBoxSlot.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"
#include "game/services/AdManager.h"
#include "game/services/Sfx.h"

namespace game {

void MysteryBox::Awake() {
    // The listeners hold a Ref and test it before use, so a click that arrives after this
    // component is gone does nothing.
    engine::Ref<MysteryBox> self(this);
    if (buttonGet1Key)
        buttonGet1Key->onClick.AddListener(this, [self] {
            if (self) self->Get1Key_Click();
        });
    if (buttonClaim)
        buttonClaim->onClick.AddListener(this, [self] {
            if (self) self->Claim_Click();
        });
}

void MysteryBox::Init(RangeInt diamondsRange, game::ItemType type, int idxToUnlock,
                      std::function<void()> onMysteryBoxClaimed) {
    Callback = std::move(onMysteryBoxClaimed);
    RewardInDiamonds = diamondsRange;
    ItemType = type;
    IndexOfThePrize = idxToUnlock;
    isBoxMode = true;
    if (topPrize) topPrize->SetActive(true);
}

void MysteryBox::Init(RangeInt coinsRange, std::function<void()> onMysteryBoxClaimed) {
    Callback = std::move(onMysteryBoxClaimed);
    RewardInCoins = coinsRange;
    // Coin mode has no item prize; UnlockSlot tests isBoxMode first, so this -1 is never used as
    // an item index there.
    IndexOfThePrize = -1;
    isBoxMode = false;
    if (topPrize) topPrize->SetActive(false);
}

void MysteryBox::OnEnable() {
    KeysLeft = totalKeys;
    _claimed = false;
    _waitingForVideo = false;
    if (textKeysGet) textKeysGet->SetText("GET +" + std::to_string(rewardKeys));
    SlotOpennedStates.assign(slots.size(), false);
    // The winning slot is fixed before the first tap. It is drawn in coin mode too, where
    // UnlockSlot ignores it; the empty check avoids drawing from an empty range.
    SlotWithPrize = slots.empty() ? 0 : engine::Random::Range(0, static_cast<int>(slots.size()));
    if (imageReward) {
        const LevelSet* set = Levels::ActiveLevelSet();
        imageReward->SetTexture(isBoxMode && set ? set->GetIconFor(ItemType, IndexOfThePrize) : nullptr);
    }
    if (buttonClaim) buttonClaim->gameObject()->SetActive(false);
    engine::Ref<MysteryBox> self(this);
    for (auto& slot : slots) {
        if (!slot) continue;
        slot->ShowHidden();
        // This runs on each enable, so without the removal the slots would gather one more
        // listener every time the screen opens.
        slot->OnBoxSelected.RemoveAllListeners();
        slot->OnBoxSelected.AddListener(this, [self](int i) {
            if (self) self->OnSlotClick(i);
        });
    }
    UpdateBoxState();
}

bool MysteryBox::CanGetKeys() const {
    // Opening a slot moves one key from left to used, so the sum changes only when keys are
    // granted. With 9 slots, 3 left and 3 used, 6 < 9 still offers a video; a grant of 3 makes 9
    // and ends the offer.
    return KeysLeft + KeysUsed < static_cast<int>(slots.size());
}

void MysteryBox::UpdateBoxState() {
    if (textKeysHave) textKeysHave->SetText(std::to_string(KeysLeft));
    if (buttonGet1Key) buttonGet1Key->gameObject()->SetActive(CanGetKeys());
}

void MysteryBox::OnSlotClick(int i) {
    if (i < 0 || i >= static_cast<int>(SlotOpennedStates.size()) ||
        SlotOpennedStates[static_cast<std::size_t>(i)])
        return;
    if (KeysLeft <= 0) {
        if (animatorItemInfo) animatorItemInfo->SetTrigger("info");
        return;
    }
    --KeysLeft;
    ++KeysUsed;
    // Marked before the slot's Unlock starts, so a second tap on the same slot cannot spend
    // another key.
    SlotOpennedStates[static_cast<std::size_t>(i)] = true;
    UpdateBoxState();
    engine::Ref<MysteryBox> self(this);
    if (MysteryBoxSlot* slot = slots[static_cast<std::size_t>(i)].get())
        slot->Unlock(
            [self](int k) {
                if (self) self->UnlockSlot(k);
            },
            i);
}

void MysteryBox::UnlockSlot(int i) {
    MysteryBoxSlot* slot =
        i >= 0 && i < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(i)].get() : nullptr;
    CoinsManager* wallet = CoinsManager::Instance();
    if (!isBoxMode) {
        // The upper argument is one past the last value: start 10 and length 9 pass 10 and 19, for
        // amounts of 10 to 18.
        const int coins = engine::Random::Range(RewardInCoins.start, RewardInCoins.end());
        if (slot) slot->ShowCurrency(coins, 0);
        if (wallet) wallet->AddCoins(coins);
    } else if (i == SlotWithPrize) {
        const LevelSet* set = Levels::ActiveLevelSet();
        if (slot) slot->ShowItem(set ? set->GetIconFor(ItemType, IndexOfThePrize) : nullptr);
        if (ItemsManager* items = ItemsManager::Instance()) items->Unlock(ItemType, IndexOfThePrize);
        // HasInstance never creates the hub, so without one the item is still unlocked and only
        // the notifications are skipped.
        if (GameEvents::HasInstance()) {
            GameEvents::Instance()->onItemUnlocked.Invoke(ItemType, IndexOfThePrize);
            GameEvents::Instance()->onItemChanged.Invoke(ItemType, IndexOfThePrize);
        }
        Sfx::Play(SfxID::LevelCompleted);
    } else {
        const int diamonds = engine::Random::Range(RewardInDiamonds.start, RewardInDiamonds.end());
        if (slot) slot->ShowCurrency(diamonds, 1);
        if (wallet) wallet->AddDiamonds(diamonds);
    }
    // Claiming becomes possible after the first opened slot has paid, even with keys left over.
    if (buttonClaim) buttonClaim->gameObject()->SetActive(true);
}

void MysteryBox::Get1Key_Click() {
    if (!CanGetKeys()) {
        if (animatorItemInfo) animatorItemInfo->SetTrigger("info");
        return;
    }
    if (_waitingForVideo) return;
    // Set before the ad is requested, because Get1Key_Success grants keys only while this flag is
    // up.
    _waitingForVideo = true;
    if (buttonGet1Key) buttonGet1Key->SetInteractable(false);
    AdManager::ShowRewardedAdTo(this, &MysteryBox::Get1Key_Success, &MysteryBox::Get1Key_Failed,
                                AdManager::RV_MYSTERY_BOX_BUY_KEYS);
}

void MysteryBox::Get1Key_Success() {
    // The network reports a close after a reward too: the keys are granted once per video.
    if (!_waitingForVideo) return;
    _waitingForVideo = false;
    if (buttonGet1Key) buttonGet1Key->SetInteractable(true);
    KeysLeft += rewardKeys;
    UpdateBoxState();
}

void MysteryBox::Get1Key_Failed() {
    // Lowering the flag also makes a success reported after this failure grant nothing.
    _waitingForVideo = false;
    if (buttonGet1Key) buttonGet1Key->SetInteractable(true);
}

void MysteryBox::Claim_Click() {
    // Once: a second tap would run the level end's exit twice.
    if (_claimed) return;
    // Set before the callback runs, so a claim made from inside it is ignored as well.
    _claimed = true;
    if (Callback) Callback();
}

}  // namespace game
