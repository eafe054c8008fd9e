#pragma once
#include "game/core/SingletonComponent.h"

namespace game {

/// The challenge level controller; for now only the flag other scenes set before loading it.
class GameChallengeLevel : public SingletonComponent<GameChallengeLevel> {
public:
    /// True when the challenge level was entered from a normal level.
    static bool LastSceneIsGame();
    static void SetLastSceneIsGame(bool value);
};

}  // namespace game
