#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/CoinsManager.h"
#include "game/levels/ItemType.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class RawImage;
class Text;
}  // namespace engine

namespace game {

class MysteryBoxSlot;

/// A row of closed boxes opened with keys: one hides the prize item and the others diamonds,
/// or, with no item to give, all hold coins. More keys for a video; the claim button leaves.
class MysteryBox : public engine::Component {
public:
    using RangeInt = CoinsManager::RangeInt;

    game::ItemType ItemType = game::ItemType::Podium;
    engine::Ref<engine::GameObject> topPrize;
    engine::Ref<engine::Text> textKeysHave;
    engine::Ref<engine::Text> textKeysGet;
    std::vector<engine::Ref<MysteryBoxSlot>> slots;
    engine::Ref<engine::Button> buttonClaim;
    engine::Ref<engine::Button> buttonGet1Key;
    engine::Ref<engine::RawImage> imageReward;
    /// Trigger "info".
    engine::Ref<engine::Animator> animatorItemInfo;
    std::function<void()> Callback;
    int totalKeys = 3;
    int rewardKeys = 3;
    std::vector<bool> SlotOpennedStates;
    int KeysLeft = 1;
    int KeysUsed = 0;
    int IndexOfThePrize = -1;
    int SlotWithPrize = 0;
    bool isBoxMode = false;
    RangeInt RewardInCoins;
    RangeInt RewardInDiamonds;

    /// Item mode: the prize `idxToUnlock` of `type` in one box, diamonds in the others.
    void Init(RangeInt diamondsRange, game::ItemType type, int idxToUnlock,
              std::function<void()> onMysteryBoxClaimed);
    /// Coins mode: every box holds coins.
    void Init(RangeInt coinsRange, std::function<void()> onMysteryBoxClaimed);
    void UpdateBoxState();
    void OnSlotClick(int i);
    void UnlockSlot(int i);
    void Get1Key_Click();
    void Get1Key_Success();
    void Get1Key_Failed();
    void Claim_Click();
    /// The extra-keys offer is open (keys in hand plus spent are fewer than the boxes).
    bool CanGetKeys() const;

    void Awake() override;
    void OnEnable() override;

private:
    bool _waitingForVideo = false;
    bool _claimed = false;
};

}  // namespace game
