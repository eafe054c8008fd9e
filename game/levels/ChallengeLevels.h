#pragma once
#include <vector>

#include "game/core/SingletonComponent.h"

namespace engine {
class Template;
}

namespace game {

/// Progress through the challenge puzzles, which open as the player advances.
class ChallengeLevels : public SingletonComponent<ChallengeLevels> {
public:
    /// The ordered challenge level templates.
    struct ChallengeLevelSet {
        std::vector<const engine::Template*> levels;
    };

    ChallengeLevelSet levels;
    /// Every challenge level counts as open.
    bool dontCheckForUnlocked = false;
    int _SetLevelIndex = 0;

    /// The current challenge level ("_challengeLevelIndex", -1 before the first).
    static int LevelIndex();
    /// Writes and flushes.
    static void SetLevelIndex(int value);
    /// Challenge levels open at an absolute level index: none up to 8, then one more every 5.
    static int GetChallengeLevelsCountAtAbsoluteLevelIndex(int absoluteLevelIndex);
    /// CheckHasNewLevels at the current AbsoluteLevelIndex.
    static bool CheckHasNewLevels();
    /// True when an open challenge level is not completed yet.
    static bool CheckHasNewLevels(int absoluteLevelIndex);
    /// Marks a challenge level as completed ("_challengeLastLevelDone_{0}") and flushes.
    static void MarkLevelComplete(int challengeLevelIndex);
    static bool DidCompleteLevel(int challengeLevelIndex);
    /// Completes the current level and moves to the next (wrapping); nullptr when there are none.
    const engine::Template* AdvanceLevel();
    /// Authoring: sets LevelIndex to `_SetLevelIndex`.
    void ContextMenu_SetIndexes();

    /// Takes the loaded puzzles when the scene data gave no list.
    void Awake() override;
};

}  // namespace game
