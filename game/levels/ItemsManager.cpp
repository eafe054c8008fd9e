/*
 * Tracks which items the player owns as two parallel lists, where the same position in both
 * describes one unlocked item. Awake fills them from PlayerPrefs, or with a starting set when the
 * stored text is empty or unreadable. Unlocking through the manager saves at once, and OnDestroy
 * saves again unless the lists still match what was loaded. The selected item of each kind is
 * stored apart under its own key, and locked items are derived from the active level set.
 */
#include "game/levels/ItemsManager.h"

#include <fmt/format.h>

#include "engine/core/JsonUtility.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "game/levels/BetterIntRandom.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"

namespace game {

namespace {

// The kind's name is part of the key, so changing a string in ItemTypeName would leave the
// player's stored choice behind under the old key.
std::string SelectedKey(ItemType type) {
    return fmt::format(fmt::runtime(ItemsManager::PLAYER_PREFS_SELECTED_KEY), ItemTypeName(type));
}

}  // namespace

// --- Unlockables ---------------------------------------------------------------------------

void ItemsManager::Unlockables::GetDefaultUnlockables(Unlockables& out) {
    // Read by position, this gives podium 0, candies 0 to 3, jar 0, leads 0 and 1, and background
    // 0. An entry added to one list needs its partner at the same place in the other.
    out.unlockedItemsTypes = {ItemType::Podium, ItemType::Candy, ItemType::Candy,
                              ItemType::Candy,  ItemType::Candy, ItemType::Jar,
                              ItemType::Lead,   ItemType::Lead,  ItemType::Background};
    out.unlockedItemsIndices = {0, 0, 1, 2, 3, 0, 0, 1, 0};
}

bool ItemsManager::Unlockables::GetItemUnlocked(ItemType type, int index, bool defaultValue) const {
    for (std::size_t i = 0, n = Pairs(); i < n; ++i)
        if (unlockedItemsTypes[i] == type && unlockedItemsIndices[i] == index) return true;
    return defaultValue;
}

bool ItemsManager::Unlockables::GetItemsUnlocked(ItemType type, const std::vector<int>& indices) const {
    // An empty list of indices counts as unlocked, since no index fails the test.
    for (int index : indices)
        if (!GetItemUnlocked(type, index, false)) return false;
    return true;
}

void ItemsManager::Unlockables::SetItemUnlocked(ItemType type, int index, bool unlock) {
    for (std::size_t i = 0, n = Pairs(); i < n; ++i) {
        if (unlockedItemsTypes[i] != type || unlockedItemsIndices[i] != index) continue;
        // Unlocking an item already held changes nothing, which keeps duplicates out. Locking
        // erases the same position from both lists, and the return right after means the loop
        // never goes on with outdated positions or sizes.
        if (!unlock) {
            unlockedItemsTypes.erase(unlockedItemsTypes.begin() + static_cast<std::ptrdiff_t>(i));
            unlockedItemsIndices.erase(unlockedItemsIndices.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
    if (unlock) {
        // Keep the pair aligned even when a damaged store left the lists uneven.
        unlockedItemsTypes.resize(Pairs());
        unlockedItemsIndices.resize(Pairs());
        unlockedItemsTypes.push_back(type);
        unlockedItemsIndices.push_back(index);
    }
}

std::vector<int> ItemsManager::Unlockables::GetAllItemsUnlockedByType(ItemType type) const {
    std::vector<int> out;
    for (std::size_t i = 0, n = Pairs(); i < n; ++i)
        if (unlockedItemsTypes[i] == type) out.push_back(unlockedItemsIndices[i]);
    return out;
}

int ItemsManager::Unlockables::GetAllItemsUnlockedByTypeCount(ItemType type) const {
    return static_cast<int>(GetAllItemsUnlockedByType(type).size());
}

int ItemsManager::Unlockables::UnlockNext(ItemType type) {
    const LevelSet* set = Levels::ActiveLevelSet();
    return set ? UnlockNext(type, *set) : -1;
}

int ItemsManager::Unlockables::UnlockNext(ItemType type, const LevelSet& set) {
    // Takes the lowest locked index. With five candies in the set and 0, 1 and 3 unlocked,
    // successive calls give 2, then 4, then -1. Only the lists in memory change, so the caller has
    // to save.
    for (int i = 0, n = set.GetItemsCount(type); i < n; ++i) {
        if (GetItemUnlocked(type, i, false)) continue;
        SetItemUnlocked(type, i, true);
        return i;
    }
    return -1;
}

std::optional<std::vector<const Level*>> ItemsManager::Unlockables::GetLevelsWithItemType(ItemType type,
                                                                                          int index) {
    if (const LevelSet* set = Levels::ActiveLevelSet()) return GetLevelsWithItemType(type, index, *set);
    return GetLevelsWithItemType(type, index, LevelSet{});
}

std::optional<std::vector<const Level*>> ItemsManager::Unlockables::GetLevelsWithItemType(
    ItemType type, int index, const LevelSet& set) {
    // No value means that levels do not use this kind, while an empty list means that no level
    // uses this item.
    if (type != ItemType::Jar && type != ItemType::Lead && type != ItemType::Candy) return std::nullopt;
    std::vector<const Level*> out;
    for (const Level& level : set.levels) {
        bool uses = false;
        if (type == ItemType::Jar) {
            uses = level.jar == index;
        } else if (type == ItemType::Lead) {
            uses = level.lead == index;
        } else {
            auto indices = level.GetCandiesIndices(set);
            uses = std::find(indices.begin(), indices.end(), index) != indices.end();
        }
        // The pointers refer to elements of `set.levels`, so they hold only while that set lives
        // and its list is not resized.
        if (uses) out.push_back(&level);
    }
    return out;
}

// --- ItemsManager --------------------------------------------------------------------------

void ItemsManager::Awake() {
    SingletonComponent<ItemsManager>::Awake();
    Load();
}

// `_loadedJson` is empty when nothing was stored at load time or after a Save; in both cases the
// lists are written here.
void ItemsManager::OnDestroy() {
    SingletonComponent<ItemsManager>::OnDestroy();
    // Defaults written over an unreadable value would lose the player's items for good.
    if (!_loadedJson.empty() && engine::JsonUtility::ToJson(unlockables) == _loadedJson) return;
    Save();
}

void ItemsManager::Load() {
    Unlockables stored = StoredUnlockables();
    unlockables.unlockedItemsTypes = std::move(stored.unlockedItemsTypes);
    unlockables.unlockedItemsIndices = std::move(stored.unlockedItemsIndices);
    _loadedJson.clear();
    // The snapshot is made from the parsed lists, not from the stored text, so differences in
    // spacing or layout do not look like a change in OnDestroy. For an unreadable value it holds
    // the defaults, which leaves that value in the store until an item changes.
    if (!engine::PlayerPrefs::GetString(PLAYER_PREFS_UNLOCKABLES_KEY).empty())
        _loadedJson = engine::JsonUtility::ToJson(unlockables);
}

ItemsManager::Unlockables ItemsManager::StoredUnlockables() {
    Unlockables result;
    const std::string text = engine::PlayerPrefs::GetString(PLAYER_PREFS_UNLOCKABLES_KEY);
    if (text.empty()) {
        Unlockables::GetDefaultUnlockables(result);
        return result;
    }
    // Both lists are assigned anew on failure, so nothing a partial parse put into `result`
    // survives.
    if (!engine::JsonUtility::FromJsonOverwrite(text, result)) {
        // An unreadable value would leave the player with nothing, not even the starting items.
        Unlockables::GetDefaultUnlockables(result);
        return result;
    }
    // Uneven lists are reported but returned as they are; the next new unlock cuts them to
    // matching length.
    if (result.unlockedItemsTypes.size() != result.unlockedItemsIndices.size())
        engine::Log::Error(
            "Unlockables in the store hold {0} kinds for {1} indices; the unmatched entries are ignored",
            result.unlockedItemsTypes.size(), result.unlockedItemsIndices.size());
    return result;
}

void ItemsManager::Save() {
    _loadedJson.clear();  // the store holds what we wrote
    engine::PlayerPrefs::SetString(PLAYER_PREFS_UNLOCKABLES_KEY, engine::JsonUtility::ToJson(unlockables));
    engine::PlayerPrefs::Save();
}

int ItemsManager::GetSelectedIndex(ItemType background) const {
    return engine::PlayerPrefs::GetInt(SelectedKey(background), 0);
}

void ItemsManager::SetSelectedIndex(ItemType background, int index) {
    engine::PlayerPrefs::SetInt(SelectedKey(background), index);
    engine::PlayerPrefs::Save();
}

void ItemsManager::Unlock(ItemType type, int index) {
    unlockables.SetItemUnlocked(type, index, true);
    Save();
}

std::vector<int> ItemsManager::GetAllItemsLockedByType(ItemType type) const {
    const LevelSet* set = Levels::ActiveLevelSet();
    // Starts from every index in the set and removes the unlocked ones: five items with 0, 1 and 3
    // unlocked leave {2, 4}. Unlocked indices outside the set match nothing and are skipped.
    // Without an active set the result is empty.
    BetterIntRandom picker(0, set ? set->GetItemsCount(type) : 0);
    picker.Exclude(GetAllItemsUnlockedByType(type));
    return picker.values;
}

}  // namespace game
