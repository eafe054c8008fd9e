#pragma once
#include <string>

namespace game {

/// Where the authored content lives.
class ContentPaths {
public:
    /// The project's content folder: `<exe dir>/../../content` (a build in build/bin), else the
    /// source tree's (CONFETTO_SOURCE_DIR), else "content" in the working folder.
    static std::string DefaultContentDir();
    /// `dir`/catalogue.json.
    static std::string CatalogueFile(const std::string& dir);
    /// `dir`/levels.json.
    static std::string LevelsFile(const std::string& dir);
    /// `dir`/opening-levels.json: the hand-authored first levels the generator keeps.
    static std::string OpeningLevelsFile(const std::string& dir);
    /// `dir`/challenges: one file per challenge puzzle.
    static std::string ChallengesDir(const std::string& dir);
};

}  // namespace game
