#pragma once
#include <string>

namespace game {

struct BootOptions {
    /// Start scene: a build index, or a registered scene name.
    std::string scene = "0";
    /// Folder of the catalogue and level list; empty for the default.
    std::string contentDir;
    /// Folder of the baked level pictures; empty for the build's generated ones.
    std::string referencesDir;
    /// Challenge level to play (stored as the current one); -1 keeps the stored one.
    int challenge = -1;
};

/// Registers templates and scenes, loads the content and the start scene. False with a
/// message naming what is wrong when the game cannot start.
bool BootGame(const BootOptions& options, std::string* error);

}  // namespace game
