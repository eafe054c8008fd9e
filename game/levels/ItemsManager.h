#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/core/SingletonComponent.h"
#include "game/levels/ItemType.h"

namespace game {

struct Level;
struct LevelSet;

/// The player's unlocked items and the selected item of each kind, kept in the preference store.
class ItemsManager : public SingletonComponent<ItemsManager> {
public:
    using ItemType = game::ItemType;

    /// Unlocked items as two parallel lists, in unlock order; a pair is held at most once.
    struct Unlockables {
        std::vector<ItemType> unlockedItemsTypes;
        std::vector<int> unlockedItemsIndices;

        template <class V>
        void Fields(V& v) {
            v("unlockedItemsTypes", unlockedItemsTypes);
            v("unlockedItemsIndices", unlockedItemsIndices);
        }

        /// Fills `out` with the nine items a new player owns.
        static void GetDefaultUnlockables(Unlockables& out);
        /// True when (type, index) is held; else `defaultValue`.
        bool GetItemUnlocked(ItemType type, int index, bool defaultValue) const;
        /// True when every listed index of the kind is held (true for none).
        bool GetItemsUnlocked(ItemType type, const std::vector<int>& indices) const;
        /// Appends (type, index) when unlocking a missing pair; removes its first entry when locking.
        void SetItemUnlocked(ItemType type, int index, bool unlock);
        /// Indices held for the kind, in unlock order.
        std::vector<int> GetAllItemsUnlockedByType(ItemType type) const;
        /// Number of indices held for the kind.
        int GetAllItemsUnlockedByTypeCount(ItemType type) const;
        /// Unlocks the lowest index of the kind not yet held in the active level set; -1 when none.
        int UnlockNext(ItemType type);
        /// Same, counting the items of `set`.
        int UnlockNext(ItemType type, const LevelSet& set);
        /// UnlockNext of the lids.
        int UnlockNextLid() { return UnlockNext(ItemType::Lead); }
        /// Levels of the active set that use the item; nullopt for kinds levels do not choose.
        static std::optional<std::vector<const Level*>> GetLevelsWithItemType(ItemType type, int index);
        /// Same, in `set`.
        static std::optional<std::vector<const Level*>> GetLevelsWithItemType(ItemType type, int index,
                                                                              const LevelSet& set);

        bool operator==(const Unlockables&) const = default;

    private:
        // A damaged store may hold lists of unequal length: only matched entries count.
        std::size_t Pairs() const { return std::min(unlockedItemsTypes.size(), unlockedItemsIndices.size()); }
    };

    static constexpr const char* PLAYER_PREFS_UNLOCKABLES_KEY = "__UNLOCKABLES";
    static constexpr const char* PLAYER_PREFS_SELECTED_KEY = "__UNLOCKABLES_SELECTED_{0}";

    Unlockables unlockables;

    /// Registers the service and loads the record.
    void Awake() override;
    /// Saves the record and unregisters.
    void OnDestroy() override;

    /// Reads the record from the store: defaults when absent, empty or unreadable.
    void Load();
    /// The record the store holds, read as Load reads it, without touching any component.
    static Unlockables StoredUnlockables();
    /// Writes the record and flushes the store.
    void Save();
    /// What Load read, as JSON text, when the store held a value; the save at destruction
    /// leaves a stored value alone while nothing changed (an unreadable one included).
    std::string _loadedJson;
    /// Selected item of a kind, 0 when none was chosen.
    int GetSelectedIndex(ItemType background) const;
    /// Stores the selection of a kind (unchecked) and flushes the store.
    void SetSelectedIndex(ItemType background, int index);
    /// True when the item is unlocked.
    bool IsUnlocked(ItemType type, int index) const {
        return unlockables.GetItemUnlocked(type, index, false);
    }
    /// Unlocks and saves (also when it was unlocked already).
    void Unlock(ItemType type, int index);
    /// True when every listed index of the kind is unlocked (true for none).
    bool AllUnlocked(ItemType type, const std::vector<int>& indices) const {
        return unlockables.GetItemsUnlocked(type, indices);
    }
    /// Unlocked indices of the kind, in unlock order.
    std::vector<int> GetAllItemsUnlockedByType(ItemType type) const {
        return unlockables.GetAllItemsUnlockedByType(type);
    }
    /// Locked indices of the kind in the active level set, ascending.
    std::vector<int> GetAllItemsLockedByType(ItemType type) const;
};

}  // namespace game
