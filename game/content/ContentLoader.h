#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/content/Catalogue.h"
#include "game/levels/Level.h"

namespace engine {
class Template;
}

namespace game {

struct LevelSet;

/// Reads and writes the authored content files. Every failure message names the file, the item
/// or level, and the field ("levels.json: level 12: field 'jar': ...").
class ContentLoader {
public:
    /// Reads a catalogue file; false with `error` set on any problem.
    static bool LoadCatalogue(const std::string& path, Catalogue& out, std::string& error);
    /// Parses catalogue text; `fileName` only labels the messages.
    static bool ParseCatalogue(std::string_view text, const std::string& fileName, Catalogue& out,
                               std::string& error);

    /// Reads a level list whose items index `catalogue`; `candies[i]` is the template of candy i.
    static bool LoadLevels(const std::string& path, const Catalogue& catalogue,
                           const std::vector<const engine::Template*>& candies, std::vector<Level>& out,
                           std::string& error);
    static bool ParseLevels(std::string_view text, const std::string& fileName, const Catalogue& catalogue,
                            const std::vector<const engine::Template*>& candies, std::vector<Level>& out,
                            std::string& error);

    /// The level list as JSON, one level a line; candies are written as their index in `set`.
    static std::string LevelsToJson(const std::vector<Level>& levels, const LevelSet& set);

    /// Checks that every *.json file in `dir` parses; a missing folder holds no puzzles.
    /// `count` is the number of puzzle files.
    static bool CheckChallenges(const std::string& dir, int& count, std::string& error);
};

}  // namespace game
