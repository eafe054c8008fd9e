#pragma once
#include <memory>

#include "game/modes/ChallengePuzzle.h"

namespace engine {
class Template;
}

namespace game {

struct LevelSet;

/// Turns an authored puzzle into a `ChallengeLevel` template: the board's walls and glass,
/// the pins with their handles on the "Pin" layer, the spawners and the jars with their
/// sensors and markers. Candy and jar models come from `set`, which must outlive the template.
class ChallengeLevelBuilder {
public:
    /// Depth of the board between its back and its front glass, world units.
    static constexpr float kDepth = 1.2f;
    /// Name of the physics layer of the pin handles.
    static constexpr const char* kPinLayer = "Pin";

    static std::unique_ptr<engine::Template> Make(const ChallengePuzzle& puzzle, const LevelSet& set);
    /// World bounds of what a player must see of the puzzle: min x, min y, max x, max y.
    static glm::vec4 Bounds(const ChallengePuzzle& puzzle);
};

}  // namespace game
