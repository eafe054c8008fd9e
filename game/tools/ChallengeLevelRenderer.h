#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class JarCapture;

/// Authoring tool: the picture of every challenge puzzle that has one jar, the jar finished
/// with the puzzle's candies in order, written as "ChallengeLevels/Level{0}.png". Puzzles
/// with several jars have none. Quits when done.
class ChallengeLevelRenderer : public engine::Component {
public:
    engine::Color bgColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Folder of the pictures ("<dir>/ChallengeLevels/Level{0}.png").
    std::string outputDir;

    ChallengeLevelRenderer();
    ~ChallengeLevelRenderer() override;
    void Start() override;
    engine::Routine ProcessLevels();

private:
    std::unique_ptr<JarCapture> _capture;
};

}  // namespace game
