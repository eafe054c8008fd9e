#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/levels/Level.h"

namespace game {

class ChalengeSpawner;
class ChallengeJar;
class ChallengePin;

/// The root of one challenge puzzle: its spawners, pins, jars and the candy kinds the jars
/// must receive. An entity's `count` is its share of the target jar's capacity and its
/// `extraInt` the position of that jar in `jars`.
class ChallengeLevel : public engine::Component {
public:
    std::vector<engine::Ref<ChalengeSpawner>> spawners;
    std::vector<engine::Ref<ChallengePin>> pins;
    std::vector<engine::Ref<ChallengeJar>> jars;
    std::vector<Level::LevelEntity> entities;
    /// Puzzle title, for the interface and the log.
    std::string title;
};

}  // namespace game
