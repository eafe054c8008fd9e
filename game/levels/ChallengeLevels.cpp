/*
 * Keeps challenge progress in PlayerPrefs as one current index plus a separate done flag for each
 * level. How many levels are open is computed from the player's main level index, not stored.
 * AdvanceLevel ties these together: it flags the current level, stores the next index and hands
 * out that level's template.
 */
#include "game/levels/ChallengeLevels.h"

#include <fmt/format.h>

#include "engine/core/PlayerPrefs.h"
#include "game/levels/Levels.h"
#include "game/modes/ChallengeLibrary.h"

namespace game {

namespace {

constexpr const char* kLevelIndexKey = "_challengeLevelIndex";

std::string DoneKey(int index) {
    return fmt::format("_challengeLastLevelDone_{0}", index);
}

}  // namespace

int ChallengeLevels::LevelIndex() {
    return engine::PlayerPrefs::GetInt(kLevelIndexKey, -1);
}

void ChallengeLevels::SetLevelIndex(int value) {
    engine::PlayerPrefs::SetInt(kLevelIndexKey, value);
    engine::PlayerPrefs::Save();
}

int ChallengeLevels::GetChallengeLevelsCountAtAbsoluteLevelIndex(int absoluteLevelIndex) {
    ChallengeLevels* self = Instance();
    // The override needs a live instance; without one the formula below decides.
    if (self && self->dontCheckForUnlocked) return static_cast<int>(self->levels.levels.size());
    // Index 8 gives 0, 9 gives (9 - 4) / 5 = 1, 13 still gives 1 and 14 gives 2, because integer
    // division drops the remainder.
    if (absoluteLevelIndex - 1 < 8) return 0;
    return (absoluteLevelIndex - 4) / 5;
}

bool ChallengeLevels::CheckHasNewLevels() {
    return CheckHasNewLevels(Levels::AbsoluteLevelIndex());
}

bool ChallengeLevels::CheckHasNewLevels(int absoluteLevelIndex) {
    // Flags are tested one by one, so a gap counts: with three levels open and only 0 and 2 done,
    // level 1 makes this true.
    const int count = GetChallengeLevelsCountAtAbsoluteLevelIndex(absoluteLevelIndex);
    for (int i = 0; i < count; ++i)
        if (!DidCompleteLevel(i)) return true;
    return false;
}

void ChallengeLevels::MarkLevelComplete(int challengeLevelIndex) {
    engine::PlayerPrefs::SetInt(DoneKey(challengeLevelIndex), 1);
    engine::PlayerPrefs::Save();
}

bool ChallengeLevels::DidCompleteLevel(int challengeLevelIndex) {
    return engine::PlayerPrefs::GetInt(DoneKey(challengeLevelIndex), 0) != 0;
}

const engine::Template* ChallengeLevels::AdvanceLevel() {
    const int current = LevelIndex();
    MarkLevelComplete(current);
    // With three levels, 2 wraps to 0, while a stored -1 moves to 0. Wrapping leaves the done
    // flags set.
    int next = current + 1;
    if (next >= static_cast<int>(levels.levels.size())) next = 0;
    SetLevelIndex(next);
    // No puzzles authored yet: there is no level to hand out.
    if (levels.levels.empty()) return nullptr;
    return levels.levels[static_cast<std::size_t>(next)];
}

void ChallengeLevels::Awake() {
    SingletonComponent<ChallengeLevels>::Awake();
    if (levels.levels.empty()) levels.levels = ChallengeLibrary::Get().templates();
}

void ChallengeLevels::ContextMenu_SetIndexes() {
    SetLevelIndex(_SetLevelIndex);
}

}  // namespace game
