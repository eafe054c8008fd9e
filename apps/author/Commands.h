#pragma once
#include <stdexcept>
#include <string>

namespace CLI {
class App;
}

namespace author {

/// Options given before the command, shared by every command.
struct GlobalOptions {
    /// User data folder: the preference store lives here.
    std::string dataDir;
    /// Folder of the authored content (catalogue, level list, puzzles).
    std::string contentDir;
};

/// Thrown by a command to stop with a message on stderr and the exit code `code`.
struct CommandError : std::runtime_error {
    CommandError(int exitCode, const std::string& message) : std::runtime_error(message), code(exitCode) {}
    int code;
};

/// Each group of commands lives in a file of its own and registers itself on the app here;
/// main() calls every Add...Commands in turn. `globals` outlives the parse.
void AddPrefsCommands(CLI::App& app, const GlobalOptions& globals);
void AddLevelCommands(CLI::App& app, const GlobalOptions& globals);
void AddProgressCommands(CLI::App& app, const GlobalOptions& globals);
void AddRenderIconsCommand(CLI::App& app, const GlobalOptions& globals);
void AddRenderGlyphsCommand(CLI::App& app, const GlobalOptions& globals);
void AddRenderReferencesCommand(CLI::App& app, const GlobalOptions& globals);
void AddRenderSoundsCommand(CLI::App& app, const GlobalOptions& globals);
void AddQaLevelsCommand(CLI::App& app, const GlobalOptions& globals);

}  // namespace author
