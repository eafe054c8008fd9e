#pragma once
#include <array>

#include "game/core/SingletonComponent.h"

namespace game {

/// Sound effects and vibration. Until the mixer arrives it only keeps count of what was
/// asked for, which tests read.
class Sfx : public SingletonComponent<Sfx> {
public:
    enum class SfxID : int {
        Button = 0,
        ToggleOn = 1,
        ToggleOff = 2,
        Error = 3,
        CoinsRemoved = 4,
        Coins = 5,
        CoinsAdd = 6,
        LevelCompleted = 7,
        LevelFailed = 8,
        CandySpawned = 9,
        CandyCollided = 10,
        LidOpened = 11,
        LidClosed = 12,
        DispenserMoveStarted = 13,
        DispenserMoveEnded = 14,
        DispenserHandleDown = 15,
        DispenserHandleUp = 16,
        Verbal = 17,
        Spark = 18,
    };
    static constexpr int kSfxCount = 19;

    bool vibrationEnabled = true;

    /// Plays a sound effect.
    static void Play(SfxID id);
    /// How often `id` was played since the engine started (test hook).
    static int PlayedCount(SfxID id);
    static void ResetPlayedCounts();
};

using SfxID = Sfx::SfxID;

}  // namespace game
