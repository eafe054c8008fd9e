// confetto-author: authoring commands for Confetto. Each command group registers itself
// through an Add...Commands function declared in Commands.h.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "apps/author/Commands.h"
#include "engine/core/Paths.h"
#include "game/content/ContentPaths.h"

int main(int argc, char** argv) {
    CLI::App app{"Authoring commands for Confetto", "confetto-author"};
    app.fallthrough();  // global options may also follow the command
    // Exactly one command per run; a call without one ends as a parse error.
    app.require_subcommand(1);

    author::GlobalOptions globals;
    // The defaults are set before the options are added, because capture_default_str() records the
    // value for the help at that moment.
    globals.dataDir = engine::Paths::DefaultDataDir();
    globals.contentDir = game::ContentPaths::DefaultContentDir();
    app.add_option("--data-dir", globals.dataDir, "User data folder holding the preference store")
        ->capture_default_str();
    app.add_option("--content-dir", globals.contentDir, "Folder of the authored content")
        ->capture_default_str();

    author::AddPrefsCommands(app, globals);
    author::AddLevelCommands(app, globals);
    author::AddProgressCommands(app, globals);
    author::AddRenderIconsCommand(app, globals);
    author::AddRenderGlyphsCommand(app, globals);
    author::AddRenderReferencesCommand(app, globals);
    author::AddRenderSoundsCommand(app, globals);
    author::AddQaLevelsCommand(app, globals);

    try {
        // The chosen command runs inside parse(), through its callback, so its errors surface here
        // along with those of the command line.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // This also serves --help, which CLI11 reports as a ParseError: exit() prints the text and
        // returns 0.
        return app.exit(e);
    } catch (const author::CommandError& e) {
        // CommandError has to be caught before std::exception, its base, or its own exit code
        // would be lost.
        std::cerr << "confetto-author: " << e.what() << "\n";
        return e.code;
    } catch (const std::exception& e) {
        std::cerr << "confetto-author: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
