#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/RawImage.h"
#include "game/economy/SkinSlot.h"
#include "game/levels/ItemType.h"
#include "game/levels/LevelSet.h"

namespace engine {
class Animator;
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class UIDotsPager;
class UISwitcher;

/// The skins shop ("Panel-Skins"): a page of nine slots for podiums, jars and lids; one button
/// buys the next item of the page at random after a short spin, another offers currency for a
/// video; on the podium page an owned podium can be chosen for the game.
class PanelSkins : public engine::Component {
public:
    using Look = SkinSlot::Look;
    static constexpr int SLOTS_PER_GRID = 9;

    /// Page number to the kind it sells.
    static const std::vector<ItemType>& PAGE_TO_ITEM_TYPE();
    /// Kinds bought (and paid by the video offer) in diamonds.
    static const std::map<ItemType, bool>& ITEM_TYPE_IS_DIAMOND();
    /// Rewarded video placement of each kind's offer.
    static const std::map<ItemType, std::string>& RV_TYPE_BY_ITEM_TYPE();

    const engine::Template* skinPrefab = nullptr;  // not used
    engine::Ref<engine::Transform> skinsParent;    // not used
    engine::Ref<UIDotsPager> pager;
    engine::Ref<UISwitcher> switcher;
    /// View 0: the unlock and video offer; view 2: everything of the kind is owned.
    engine::Ref<UISwitcher> switcherFooter;
    /// The video offer's button.
    engine::Ref<engine::Button> buttonUnlock;
    /// The hint shown when the currency does not suffice; triggered with "info".
    engine::Ref<engine::Animator> animatorInfo;
    /// The hint's text, naming the currency that is short.
    engine::Ref<engine::Text> textInfo;
    engine::Ref<engine::Text> textUnlockRandomValue;
    engine::Ref<engine::Text> textWatchAddValue;
    engine::Ref<engine::Image> imageUnlockRandomValue;
    engine::Ref<engine::Image> imageWatchAddValue;
    Look spriteDiamond;
    Look spriteCoin;
    /// Shows the page's title; our titles are captions.
    engine::Ref<engine::Text> imageWithTitle;
    std::string spriteBackgrounds, spritePodiums, spriteJars, spriteLids, spriteFlavors;
    const engine::Template* prefabBackgrounds = nullptr;
    const engine::Template* prefabPodiums = nullptr;
    const engine::Template* prefabJars = nullptr;
    const engine::Template* prefabLids = nullptr;
    const engine::Template* prefabFlavors = nullptr;
    /// Parent of the page grids, laid out side by side.
    engine::Ref<engine::Transform> spawnPointGridTrs;
    const engine::Template* prefabGrid = nullptr;
    engine::Ref<engine::ScrollRect> scrollRect;

    /// Builds the three pages and the pager.
    void Awake() override;
    /// Back on the first page when opened again.
    void OnEnable() override;
    /// A spin cut short (the panel closed, the scene left) gives the interface back its input.
    void OnDisable() override;

    /// Makes the kind's grid of nine slots over `items` (a key per slot).
    template <class T>
    void SpawnGridWithData(ItemType itemType, const std::vector<T>& items, std::function<bool(T)> isEnabled,
                           T selected, const engine::Template* prefab, std::function<Picture(T)> getSprite);

    void OnPageChanged(int page);
    /// The unlock button: pays the next item of the page's kind, at random among the locked.
    void OnUnlockRandom();
    /// Gives the player item `newItemIdx` of the page's kind, paid at the price before it.
    void OnUnlockEnd(int newItemIdx);
    /// The first slot that is not owned (and holds an item), or -1.
    int GetFirstUnlockableInList(ItemType type) const;
    /// The next such slot after `old`, wrapping around, or -1.
    int GetNextUnlockableInList(ItemType type, int old) const;
    /// The video offer button.
    void OnGet300() { showGet300RV(); }
    void showGet300RV();
    void OnRewarded();
    void OnNotRewarded();

    std::string GetSpriteFor(ItemType type) const;
    const engine::Template* GetPrefabFor(ItemType type) const;
    /// The kind's slot at a position, or nullptr.
    SkinSlot* GetSlot(ItemType type, int index) const;
    /// The kind's grid object, or nullptr.
    engine::GameObject* GetGrid(ItemType type) const;
    /// Items of a kind in the active level set.
    static int ItemsCount(ItemType type);
    /// True while the random unlock spins.
    bool spinning() const { return _spinning; }
    int lastPage() const { return _LastPage; }

private:
    engine::Routine UnlockRandomCo(ItemType itemType, std::function<void(int)> callback);
    ItemType KindOfLastPage() const;
    int PriceOfNext(ItemType type) const;
    static bool IsDiamond(ItemType type);

    std::map<ItemType, std::vector<engine::Ref<SkinSlot>>> _slots;
    std::map<ItemType, engine::Ref<engine::GameObject>> _grids;
    std::map<ItemType, int> _indexByItemType;
    int _LastPage = 0;
    bool _firstTime = true;
    bool _spinning = false;
    /// The marks' own colour, put back when a spin is cut short.
    engine::Color _markColor{1, 1, 1, 1};
};

template <class T>
void PanelSkins::SpawnGridWithData(ItemType itemType, const std::vector<T>& items,
                                   std::function<bool(T)> isEnabled, T selected,
                                   const engine::Template* prefab, std::function<Picture(T)> getSprite) {
    if (!prefabGrid || !prefab) return;
    engine::GameObject* grid = engine::Instantiate(*prefabGrid, spawnPointGridTrs.get());
    grid->SetName("Grid" + ItemTypeName(itemType));
    _grids[itemType] = grid;
    for (auto& old : _slots[itemType])
        if (old) old->gameObject()->SetActive(false);
    _slots[itemType].clear();
    const int count = ItemsCount(itemType);
    for (int i = 0; i < SLOTS_PER_GRID; ++i) {
        engine::GameObject* go = engine::Instantiate(*prefab, grid->transform());
        go->SetName("Slot" + std::to_string(i));
        auto* slot = go->GetComponent<SkinSlot>();
        if (!slot) continue;
        slot->panel = this;
        slot->index = i;
        slot->itemType = itemType;
        const bool known = i < static_cast<int>(items.size());
        if (slot->imageProduct && known && getSprite) slot->imageProduct->SetTexture(getSprite(items[i]));
        slot->UpdateState(known && isEnabled && isEnabled(items[i]), known && items[i] == selected,
                          i < count);
        go->SetActive(true);
        _slots[itemType].emplace_back(slot);
    }
    grid->SetActive(true);
}

}  // namespace game
