#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/content/Catalogue.h"
#include "game/modes/ChallengePuzzle.h"

namespace game {

/// Reads the challenge puzzle files strictly: unknown fields, missing ones, indices outside
/// the catalogue or the puzzle, and rules the level controller relies on are errors whose
/// message names the file and the field ("03-two-pins.json: field 'pins[1].maxSlide': ...").
class ChallengePuzzleLoader {
public:
    /// Parses one puzzle; `fileName` labels the messages.
    static bool Parse(std::string_view text, const std::string& fileName, const Catalogue& catalogue,
                      ChallengePuzzle& out, std::string& error);
    /// Reads one puzzle file.
    static bool LoadFile(const std::string& path, const Catalogue& catalogue, ChallengePuzzle& out,
                         std::string& error);
    /// Reads every *.json of `dir` in file name order (the challenge level order); a missing
    /// folder holds no puzzles. Nothing is returned unless every file is good.
    static bool LoadDir(const std::string& dir, const Catalogue& catalogue, std::vector<ChallengePuzzle>& out,
                        std::string& error);
};

}  // namespace game
