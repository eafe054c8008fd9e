#pragma once
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "game/core/SingletonComponent.h"
#include "game/levels/ItemType.h"

namespace game {

class Candy;

using LevelCallback = engine::Event<int>;
using JarCallback = engine::Event<int>;
using ButtonCallback = engine::Event<int>;
using CoinsCallback = engine::Event<int>;
using IntCallback = engine::Event<int>;
using FloatCallback = engine::Event<float>;
using FloatIntCallback = engine::Event<int, float>;
using CandyFoundCallback = engine::Event<Candy*, int>;
using SkinCallback = engine::Event<ItemType, int>;
using ColorCallback = engine::Event<engine::Color>;

/// The event hub: gameplay, interface and services talk through these channels only.
class GameEvents : public SingletonComponent<GameEvents> {
public:
    LevelCallback onLevelReady;
    /// Level index within the current set.
    LevelCallback onLevelStarted;
    LevelCallback onLevelCompleted;
    LevelCallback onLevelFailed;
    LevelCallback onLevelSkipped;
    LevelCallback onLevelRestarted;
    /// Absolute level index.
    LevelCallback onBonusLevelStarted;
    LevelCallback onBonusLevelCompleted;
    /// Challenge level index.
    LevelCallback onChallengeLevelStarted;
    LevelCallback onChallengeLevelCompleted;
    LevelCallback onChallengeLevelFailed;
    /// The candy and the index of the jar it landed in.
    CandyFoundCallback onCandyFound;
    CandyFoundCallback onCandyLost;
    /// Index of the jar a dispenser now stands over / leaves.
    JarCallback onJarConnected;
    JarCallback onJarDisconnected;
    /// New balance.
    CoinsCallback onCoinsChanged;
    /// Tutorial number, 1 or 2.
    LevelCallback onTutorialStarted;
    LevelCallback onTutorialEnded;
    /// Button position 0..2.
    ButtonCallback onButtonDown;
    ButtonCallback onButtonUp;
    /// Overall recipe match 0..1.
    FloatCallback onCandiesChanged;
    /// Candy kind index and that kind's fill 0..1.
    FloatIntCallback onCandyAmountChanged;
    IntCallback onLidColorChanged;
    IntCallback onLidModelChanged;
    /// Item type and item index.
    SkinCallback onItemUnlocked;
    SkinCallback onItemChanged;
    CoinsCallback onDiamondsChanged;
};

}  // namespace game
