/*
 * Keeps the player's progress through the level list and picks which level comes next. The
 * counters are read from the preference store on each call, while the per-level records are loaded
 * once, kept in memory and written back whole. MarkLevel takes in a completion and updates the
 * record and the play counts. An advance by unlocked items filters the list by jars and lids,
 * narrows it to levels with something new if there are any, and lets FindBestLevel weigh those
 * same records and counts. The level list must be set before a level is read or an advance made.
 */
#include "game/levels/Levels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/JsonUtility.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "game/content/ContentLibrary.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSet.h"

namespace game {

namespace {

// These strings are the save format: under a changed key a player's stored value is no longer
// found and the counter reads as 0.
constexpr const char* kLevelIndexKey = "_levelIndex";
constexpr const char* kAbsoluteLevelIndexKey = "_absoluteLevelIndex";
constexpr const char* kLastLevelIndexKey = "_lastLevelIndex";
constexpr const char* kLevelsAfterMysteryBoxKey = "_levelsAfterMysteryBox";
constexpr const char* kLastBonusLevelIndexKey = "_lastBonusLevelIndex";

/// Counters stay within 0 and one below the int limit, so "the next one" always exists,
/// whatever a damaged or edited store holds.
constexpr int kMaxCounter = INT_MAX - 1;

// -3 becomes 0 and INT_MAX becomes INT_MAX - 1. ReadCounter and the setters pass through here,
// which lets a caller add 1 to a counter without overflow.
int Counter(int value) {
    return std::clamp(value, 0, kMaxCounter);
}

int ReadCounter(const char* key) {
    return Counter(engine::PlayerPrefs::GetInt(key, 0));
}

/// Adds one inside the commit (a tool's change made meanwhile is kept); a stored value out
/// of range is first put back in it.
void IncrementCounter(const char* key) {
    const int stored = engine::PlayerPrefs::GetInt(key, 0);
    if (stored != Counter(stored)) engine::PlayerPrefs::SetInt(key, Counter(stored));
    if (engine::PlayerPrefs::GetInt(key, 0) < kMaxCounter) engine::PlayerPrefs::AddInt(key, 1);
}

void WriteInt(const char* key, int value) {
    engine::PlayerPrefs::SetInt(key, Counter(value));
    engine::PlayerPrefs::Save();
}

/// The records live as long as the engine: loaded on first use.
struct RecordsHolder {
    std::optional<Levels::LevelsRecords> records;
};

// Gives nullptr for a missing set or an index outside the list, so callers can skip stale indices.
// The pointer goes into the set's own vector and lasts only until that vector is resized.
const Level* LevelAt(const LevelSet* set, int index) {
    if (!set || index < 0 || index >= static_cast<int>(set->levels.size())) return nullptr;
    return &set->levels[static_cast<std::size_t>(index)];
}

bool IsExcluded(int levelIndex) {
    for (int v : Levels::LevelsRecords::LevelsToExcludeFromGeneration)
        if (v == levelIndex) return true;
    return false;
}

std::string ListToNames(const std::vector<const engine::Template*>* models, const std::vector<int>& list) {
    std::string out;
    if (!models) return out;
    for (int i : list) {
        if (i < 0 || i >= static_cast<int>(models->size()) || !(*models)[static_cast<std::size_t>(i)])
            continue;
        if (!out.empty()) out += ",";
        out += (*models)[static_cast<std::size_t>(i)]->name();
    }
    return out;
}

}  // namespace

// --- LevelsRecords -------------------------------------------------------------------------

Levels::LevelsRecords Levels::LevelsRecords::Load() {
    const std::string text = engine::PlayerPrefs::GetString(LEVELS_RECORDS_KEY);
    if (text.empty()) return {};
    return engine::JsonUtility::FromJson<LevelsRecords>(text);
}

void Levels::LevelsRecords::Save() const {
    engine::PlayerPrefs::SetString(LEVELS_RECORDS_KEY, engine::JsonUtility::ToJson(*this));
    engine::PlayerPrefs::Save();
}

const Levels::LevelRecord* Levels::LevelsRecords::Find(int levelIndex) const {
    for (const LevelRecord& r : records)
        if (r.levelIndex == levelIndex) return &r;
    return nullptr;
}

void Levels::LevelsRecords::MarkLevel(int levelIndex, int actualLevelIndex, int stars) {
    // Casting away const is legal here because this method is not const and so may change
    // `records`. The push_back below can move the records, which is why the pointer is taken
    // afresh after it.
    auto* record = const_cast<LevelRecord*>(Find(levelIndex));
    if (!record) {
        // The total starts at 0 because the stars are added below for new and old records alike: 2
        // stars, then 3, give a best of 3 and a total of 5.
        records.push_back(LevelRecord{levelIndex, 0, stars, 0});
        record = &records.back();
    }
    record->lastPlayedIndex = actualLevelIndex;
    record->maxScore = std::max(stars, record->maxScore);
    record->totalScore += stars;
    engine::PlayerPrefs::Batch batch;  // the record and its play counts land together
    // A level index beyond the list (a list shrunk since) only skips the play counts.
    if (const game::Level* level = LevelAt(Levels::ActiveLevelSet(), levelIndex)) {
        AddPlayerCountByType(ItemType::Lead, level->lead);
        AddPlayerCountByType(ItemType::Jar, level->jar);
        AddPlayerCountByType(ItemType::Candy, level->color);  // lid colours are counted under Candy
    }
    Save();
}

// The kind's name and the index form the key, so renaming a kind loses its stored counts and
// reordering a catalogue list hands them to other items.
int Levels::LevelsRecords::GetPlayerCountByType(ItemType type, int index) {
    return engine::PlayerPrefs::GetInt(fmt::format("_PlayerCountByType_{0}_{1}", ItemTypeName(type), index),
                                       0);
}

void Levels::LevelsRecords::AddPlayerCountByType(ItemType type, int index) {
    engine::PlayerPrefs::AddInt(fmt::format("_PlayerCountByType_{0}_{1}", ItemTypeName(type), index), 1);
    engine::PlayerPrefs::Save();
}

// Narrows in two steps: first to a pool of levels that are all unplayed or all equally long
// unplayed, then to the lowest play-count score within it. What `best` holds after the first loop
// is only a fallback for a pool that yields no score.
int Levels::LevelsRecords::FindBestLevel(const std::vector<int>& levelIndices) const {
    int best = 0;
    int min = INT_MAX;
    std::vector<int> unplayed;
    for (int c : levelIndices) {
        if (const LevelRecord* r = Find(c)) {
            if (r->lastPlayedIndex < min) {
                best = c;
                min = r->lastPlayedIndex;
            }
        } else {
            unplayed.push_back(c);
            min = 0;
        }
    }
    std::vector<int> pool;
    if (!unplayed.empty()) {
        pool = std::move(unplayed);
    } else {
        for (int c : levelIndices)
            if (const LevelRecord* r = Find(c); r && r->lastPlayedIndex == min) pool.push_back(c);
    }

    // Play counts are read once per item within a choice; the store does not change meanwhile.
    struct Counts {
        std::vector<std::optional<int>> lead, jar, color;
        static int Get(std::vector<std::optional<int>>& cache, ItemType type, int index) {
            // The cache grows to the largest index asked for, so an index that is negative or
            // above 4096 goes straight to the store instead of setting its size.
            if (index < 0 || index > 4096) return GetPlayerCountByType(type, index);
            if (cache.size() <= static_cast<std::size_t>(index))
                cache.resize(static_cast<std::size_t>(index) + 1);
            auto& slot = cache[static_cast<std::size_t>(index)];
            if (!slot) slot = GetPlayerCountByType(type, index);
            return *slot;
        }
    } counts;
    const game::LevelSet* set = Levels::ActiveLevelSet();
    std::vector<std::pair<int, long long>> scored;
    long long lowest = LLONG_MAX;
    for (int c : pool) {
        if (IsExcluded(c)) continue;
        const game::Level* level = LevelAt(set, c);
        if (!level) continue;
        // The lowest score wins. The weights rank lid over jar over colour as long as the jar and
        // colour counts stay below 100: counts of 1, 2 and 3 score 10203 and beat a lid seen
        // twice, which scores at least 20000.
        const long long score = 10000LL * Counts::Get(counts.lead, ItemType::Lead, level->lead) +
                                100LL * Counts::Get(counts.jar, ItemType::Jar, level->jar) +
                                Counts::Get(counts.color, ItemType::Candy, level->color);
        scored.emplace_back(c, score);
        if (score < lowest) {
            lowest = score;
            best = c;
        }
    }
    // All levels at the lowest score are gathered, so their order in the list gives no advantage.
    // An index passed in twice has two entries here and twice the chance.
    std::vector<int> ties;
    for (auto& [c, score] : scored)
        if (score == lowest) ties.push_back(c);
    // Nothing was scored: the input was empty, or the pool held only excluded levels and indices
    // outside the list. Empty input gives 0.
    if (ties.empty()) return best;
    return ties[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ties.size())))];
}

// --- Levels --------------------------------------------------------------------------------

void Levels::Awake() {
    SingletonComponent<Levels>::Awake();
    if (!levels)
        if (ContentLibrary* content = ContentLibrary::Loaded()) levels = &content->levelSet();
    // A store written with a longer level list: carry on inside this one.
    const int saved = LevelIndex();
    // With 600 levels a saved 725 becomes 125. The test for an empty list has to come first, since
    // Wrapped divides by the count.
    if (levels && !levels->levels.empty() && Wrapped(saved) != saved) {
        engine::Log::Warning("Saved level index {0} is beyond the {1} levels; going on with level {2}", saved,
                             levels->levels.size(), Wrapped(saved));
        SetLevelIndex(Wrapped(saved));
    }
}

int Levels::Wrapped(int index) const {
    const int count = static_cast<int>(levels->levels.size());
    // The % operator keeps the sign of its left side, so the count is added and % applied again:
    // -1 in a list of 600 gives -1 + 600 = 599.
    return ((index % count) + count) % count;
}

game::LevelSet* Levels::ActiveLevelSet() {
    Levels* self = Instance();
    return self ? self->levels : nullptr;
}

int Levels::LevelIndex() {
    return ReadCounter(kLevelIndexKey);
}

void Levels::SetLevelIndex(int value) {
    value = Counter(value);
    engine::PlayerPrefs::SetInt(kLevelIndexKey, value);
    if (value >= LastLevelIndex()) engine::PlayerPrefs::SetInt(kLastLevelIndexKey, value);
    engine::PlayerPrefs::Save();
}

int Levels::AbsoluteLevelIndex() {
    return ReadCounter(kAbsoluteLevelIndexKey);
}
void Levels::SetAbsoluteLevelIndex(int value) {
    WriteInt(kAbsoluteLevelIndexKey, value);
}
int Levels::LastLevelIndex() {
    return ReadCounter(kLastLevelIndexKey);
}
int Levels::LevelsAfterMysteryBox() {
    return ReadCounter(kLevelsAfterMysteryBoxKey);
}
void Levels::SetLevelsAfterMysteryBox(int value) {
    WriteInt(kLevelsAfterMysteryBoxKey, value);
}
int Levels::LastBonusLevelIndex() {
    return ReadCounter(kLastBonusLevelIndexKey);
}
void Levels::SetLastBonusLevelIndex(int value) {
    WriteInt(kLastBonusLevelIndexKey, value);
}

const game::Level& Levels::Level() const {
    return GetLevelByIndex(LevelIndex());
}

const game::Level& Levels::GetLevelByIndex(int levelIndex) const {
    assert(levels && !levels->levels.empty() && "Levels has no level list: load the content first");
    return levels->levels[static_cast<std::size_t>(Wrapped(levelIndex))];
}

int Levels::GetLevelIndex(const game::Level& level) const {
    if (!levels) return -1;
    // Compares addresses, not contents: two levels with equal data keep their own positions, and a
    // copy of a level gives -1.
    for (std::size_t i = 0; i < levels->levels.size(); ++i)
        if (&levels->levels[i] == &level) return static_cast<int>(i);
    return -1;
}

// Callers share one object, so a change made through the reference counts in the next choice of a
// level at once. It reaches the store only through Save.
Levels::LevelsRecords& Levels::Records() {
    auto& holder = engine::Engine::Current().Get<RecordsHolder>();
    if (!holder.records) holder.records = LevelsRecords::Load();
    return *holder.records;
}

const game::Level& Levels::AdvanceLevel() {
    return advanceIsLinear ? AdvanceLevelLinear() : AdvanceLevelByUnlockables();
}

const game::Level& Levels::AdvanceLevelLinear() {
    int next = LevelIndex() + 1;
    if (next >= static_cast<int>(levels->levels.size())) next = 0;
    engine::PlayerPrefs::Batch batch;  // one advance, one commit
    SetLevelIndex(next);
    IncrementCounter(kLevelsAfterMysteryBoxKey);
    return Level();
}

const game::Level& Levels::AdvanceLevelByUnlockables() {
    ItemsManager* items = ItemsManager::Instance();
    ItemsManager::Unlockables defaults;
    // Without an items service the choice still works, on the default unlockables.
    if (!items) ItemsManager::Unlockables::GetDefaultUnlockables(defaults);
    return AdvanceLevelByUnlockables(items ? items->unlockables : defaults);
}

const game::Level& Levels::AdvanceLevelByUnlockables(const ItemsManager::Unlockables& unlockables) {
    Levels* self = Instance();
    assert(self && self->levels && "AdvanceLevelByUnlockables needs a Levels service with a level list");
    const game::LevelSet& set = *self->levels;
    const int absolute = AbsoluteLevelIndex();
    int chosen = 0;
    // The first three advances are fixed: a fresh start at level 0 goes on to 2, 1 and 3. Unlocks
    // queued meanwhile stay queued, because this function takes the queue only in the last branch.
    if (absolute == 0) {
        chosen = 2;
    } else if (absolute == 1) {
        chosen = 1;
    } else if (absolute == 2) {
        chosen = 3;
    } else {
        std::vector<int> candidates;
        for (std::size_t i = 0; i < set.levels.size(); ++i) {
            const game::Level& level = set.levels[i];
            if (unlockables.GetItemUnlocked(ItemType::Jar, level.jar, false) &&
                unlockables.GetItemUnlocked(ItemType::Lead, level.lead, false))
                candidates.push_back(static_cast<int>(i));
        }
        std::vector<int> fresh;
        // Taking the queue empties it, so an unlock steers a single choice, even when no candidate
        // uses the item.
        for (auto [kind, index] : self->PopNewUnlocks()) {
            engine::Log::Info("  Found new Unlockable {0} [{1}]", ItemTypeName(kind), index);
            for (int c : candidates) {
                if (set.levels[static_cast<std::size_t>(c)].GetItemIndex(kind, 0, set) != index) continue;
                engine::Log::Info("    Found new Level {0}", c);
                fresh.push_back(c);
            }
        }
        // When no candidate uses a new item, the full candidate list stands.
        if (!fresh.empty()) {
            engine::Log::Info("  Available Levels With New Unlockables: {0}", fresh.size());
            candidates = std::move(fresh);
        }
        chosen = Records().FindBestLevel(candidates);
    }
    engine::Log::Info("  Next Level Index: {0}", chosen);
    // One advance, one commit: a kill never leaves the counters apart. The additions run on
    // the stored values, so nothing written meanwhile by another process is lost.
    engine::PlayerPrefs::Batch batch;
    SetLevelIndex(chosen);
    IncrementCounter(kAbsoluteLevelIndexKey);
    IncrementCounter(kLevelsAfterMysteryBoxKey);
    engine::PlayerPrefs::Save();
    return self->Level();
}

// LastLevelIndex, the mystery box counter and the records keep their values, so this is not a full
// reset of progress.
void Levels::ResetToLevel0() {
    engine::PlayerPrefs::Batch batch;
    SetLevelIndex(0);
    SetAbsoluteLevelIndex(0);
}

void Levels::ResetToLevel10() {
    engine::PlayerPrefs::Batch batch;
    // An absolute index of 9 is past the three fixed advances, so the next advance by unlockables
    // chooses among the unlocked items.
    SetLevelIndex(164);
    SetAbsoluteLevelIndex(9);
}

void Levels::GoToLastLevel() {
    // An empty list gives -1 here, which the setter turns into 0.
    SetLevelIndex(levels ? static_cast<int>(levels->levels.size()) - 1 : 0);
}

void Levels::ContextMenu_SetIndexes() {
    engine::PlayerPrefs::Batch batch;
    SetAbsoluteLevelIndex(_SetActualLevelIndex);
    SetLevelIndex(_SetLevelIndex);
}

void Levels::ContextMenu_SetRecords() {
    LevelsRecords replaced;
    replaced.records.push_back(LevelRecord{0, 0, 0, 15});
    // Assigned through the shared reference, so the next choice of a level already sees it. A
    // later MarkLevel would write it to the store.
    Records() = std::move(replaced);
}

// The unlocks go to a local copy, but the advances run on the real counters: the stored level
// index, absolute index and mystery box counter all move.
void Levels::TestLevels() {
    ItemsManager::Unlockables copy;
    ItemsManager::Unlockables::GetDefaultUnlockables(copy);
    const int count = levels ? static_cast<int>(levels->levels.size()) : 0;
    for (int i = 0; i < count; ++i) {
        engine::Log::Info("LEVEL {0}:", LevelIndex());
        if (i > 0 && i % 5 == 0) {
            const int lid = copy.UnlockNext(ItemType::Lead, *levels);
            if (lid == -1) {
                engine::Log::Info("  NO MORE LIDS TO UNLOCK");
            } else {
                const engine::Template* model = levels->caps[static_cast<std::size_t>(lid)];
                engine::Log::Info("  UNLOCKED " + (model ? model->name() : std::string()) + ":");
                auto using_ = ItemsManager::Unlockables::GetLevelsWithItemType(ItemType::Lead, lid, *levels);
                if (using_)
                    engine::Log::Info("  {0} Levels Contain this item!", using_->size());
                else
                    engine::Log::Info("  0 Levels Contain this item!");
            }
        }
        AdvanceLevelByUnlockables(copy);
    }
}

std::string Levels::JarsListToNames(const std::vector<int>& list) {
    const game::LevelSet* set = ActiveLevelSet();
    return ListToNames(set ? &set->jars : nullptr, list);
}

std::string Levels::LidsListToNames(const std::vector<int>& list) {
    const game::LevelSet* set = ActiveLevelSet();
    return ListToNames(set ? &set->caps : nullptr, list);
}

std::string Levels::CandyListToNames(const std::vector<int>& list) {
    const game::LevelSet* set = ActiveLevelSet();
    return ListToNames(set ? &set->candies : nullptr, list);
}

}  // namespace game
