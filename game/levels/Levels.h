#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/core/SingletonComponent.h"
#include "game/levels/ItemType.h"
#include "game/levels/ItemsManager.h"

namespace game {

struct Level;
struct LevelSet;

/// Progression: the active level set, the persisted progress counters, the per-level records
/// and the choice of the next level from the items the player owns.
class Levels : public SingletonComponent<Levels> {
public:
    /// What the player did on one level.
    struct LevelRecord {
        int levelIndex = 0;
        /// AbsoluteLevelIndex at the last completion.
        int lastPlayedIndex = 0;
        int maxScore = 0;
        int totalScore = 0;

        template <class V>
        void Fields(V& v) {
            v("levelIndex", levelIndex);
            v("lastPlayedIndex", lastPlayedIndex);
            v("maxScore", maxScore);
            v("totalScore", totalScore);
        }
        bool operator==(const LevelRecord&) const = default;
    };

    /// One record per completed level, in order of first completion.
    struct LevelsRecords {
        std::vector<LevelRecord> records;

        /// The opening levels, never picked by the choice of a level.
        static constexpr std::array<int, 4> LevelsToExcludeFromGeneration{0, 1, 2, 3};

        template <class V>
        void Fields(V& v) {
            v("records", records);
        }

        /// The records in the store; empty when absent, empty or unreadable.
        static LevelsRecords Load();
        /// Writes the records and flushes the store.
        void Save() const;
        /// Records a completion with `stars` at absolute index `actualLevelIndex`, counts the
        /// level's lid, jar and lid colour as played, and saves.
        void MarkLevel(int levelIndex, int actualLevelIndex, int stars);
        /// Play count of an item ("_PlayerCountByType_{kind}_{index}").
        static int GetPlayerCountByType(ItemType type, int index);
        /// Adds 1 to that count and flushes the store.
        static void AddPlayerCountByType(ItemType type, int index);
        /// The best of `levelIndices`: unplayed first, else played longest ago, then least seen
        /// lid, jar and lid colour, ties broken at random.
        int FindBestLevel(const std::vector<int>& levelIndices) const;
        /// The record of a level, or nullptr.
        const LevelRecord* Find(int levelIndex) const;
    };

    static constexpr const char* LEVELS_RECORDS_KEY = "__LEVELS_RECORDS";

    /// The active level set; when the scene data leaves it empty the loaded content's is used.
    game::LevelSet* levels = nullptr;
    /// Play the list in order instead of choosing by unlocked items.
    bool advanceIsLinear = false;
    int _SetActualLevelIndex = 0;
    int _SetLevelIndex = 0;
    /// Jars and lids unlocked since the last choice of a level; memory only.
    std::vector<std::pair<ItemType, int>> _NewUnlocks;

    /// Registers the service; takes the loaded content's level set when none is set.
    void Awake() override;

    /// The active level set of the live progression, or nullptr.
    static game::LevelSet* ActiveLevelSet();

    // Persisted counters; every setter writes and flushes the store.
    /// Position of the current level ("_levelIndex").
    static int LevelIndex();
    /// Also raises LastLevelIndex when `value` reaches it.
    static void SetLevelIndex(int value);
    /// Levels played and moved on from ("_absoluteLevelIndex").
    static int AbsoluteLevelIndex();
    static void SetAbsoluteLevelIndex(int value);
    /// The highest LevelIndex ever set ("_lastLevelIndex").
    static int LastLevelIndex();
    /// Levels moved on from since the last mystery box ("_levelsAfterMysteryBox").
    static int LevelsAfterMysteryBox();
    static void SetLevelsAfterMysteryBox(int value);
    /// AbsoluteLevelIndex of the last completed bonus level ("_lastBonusLevelIndex").
    static int LastBonusLevelIndex();
    static void SetLastBonusLevelIndex(int value);

    /// The current level.
    const game::Level& Level() const;
    /// The active level set (`levels`).
    game::LevelSet& LevelSet() const { return *levels; }
    /// The level at a position of the list (a position beyond it wraps around).
    const game::Level& GetLevelByIndex(int levelIndex) const;
    /// Position of `level` in the list, or -1.
    int GetLevelIndex(const game::Level& level) const;
    /// The records, loaded on first use.
    static LevelsRecords& Records();

    /// Moves on: linearly or by unlocked items, as `advanceIsLinear` says.
    const game::Level& AdvanceLevel();
    /// The following position (wrapping); only LevelsAfterMysteryBox counts it.
    const game::Level& AdvanceLevelLinear();
    /// AdvanceLevelByUnlockables with the items store's record.
    static const game::Level& AdvanceLevelByUnlockables();
    /// Chooses the next level from those whose jar and lid are unlocked in `unlockables`.
    static const game::Level& AdvanceLevelByUnlockables(const ItemsManager::Unlockables& unlockables);
    /// Queues a jar or lid unlocked since the last choice.
    void PushNewUnlock(ItemType lead, int index) { _NewUnlocks.emplace_back(lead, index); }
    /// The queued unlocks; the queue starts empty again.
    std::vector<std::pair<ItemType, int>> PopNewUnlocks() { return std::exchange(_NewUnlocks, {}); }

    // Authoring commands.
    /// LevelIndex and AbsoluteLevelIndex back to 0.
    void ResetToLevel0();
    /// LevelIndex 164 as the tenth level played.
    void ResetToLevel10();
    /// LevelIndex to the last position of the list.
    void GoToLastLevel();
    /// AbsoluteLevelIndex to `_SetActualLevelIndex`, LevelIndex to `_SetLevelIndex`.
    void ContextMenu_SetIndexes();
    /// Replaces the records in memory (unsaved) by one record with totalScore 15.
    void ContextMenu_SetRecords();
    /// Plays the whole list with a default unlockables copy, a lid unlocked every 5 levels, logging.
    void TestLevels();

    /// Names of the models at the listed catalogue indices, joined with ",".
    static std::string JarsListToNames(const std::vector<int>& list);
    /// Same for lids.
    static std::string LidsListToNames(const std::vector<int>& list);
    /// Same for candies.
    static std::string CandyListToNames(const std::vector<int>& list);

private:
    int Wrapped(int index) const;
};

}  // namespace game
