#pragma once
#include <string>

namespace engine {

/// Where the game keeps its files on this platform.
class Paths {
public:
    /// The user's data folder for Confetto: `$XDG_DATA_HOME/confetto` when XDG_DATA_HOME is
    /// an absolute path, else `~/.local/share/confetto`. The folder is not created here.
    static std::string DefaultDataDir();
};

}  // namespace engine
