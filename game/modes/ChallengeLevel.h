#pragma once
#include <glm/glm.hpp>
#include <string>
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
    /// What the player must see, in the level's local x-y plane: min x, min y, max x, max y.
    glm::vec4 bounds{-4, 0, 4, 14};
};

}  // namespace game
