#pragma once
// The game's command line: every option and the checks CLI11 cannot make itself.
#include <string>

#include "engine/platform/App.h"
#include "game/scenes/Boot.h"

namespace CLI {
class App;
}

namespace confetto {

/// What the command line asked for, as given.
struct GameOptions {
    engine::AppConfig app;
    game::BootOptions boot;
    bool fixedStep = false;
    unsigned seed = 0;
    std::string dataDir, logFile, frameLog, size, safeArea, screenshot, audioOut;
    std::string ads = "fill";
    bool crashTest = false;
    // Driving the run from outside.
    bool autoplay = false;
    int levels = 1;
    std::string autoplayRange, report, script, eventsOut;
    // Authoring: photographs of the levels' finished jars.
    std::string renderReferences, renderRange, renderBackground;
    bool renderChallenges = false;
};

/// Declares every option on `cli`, each bound to its field of `options`.
void AddOptions(CLI::App& cli, GameOptions& options);
/// After parsing: reads the size and safe area into `options.app` and checks the data folder
/// and the output files. Throws CLI::ValidationError naming the option at fault.
void CheckOptions(const CLI::App& cli, GameOptions& options);

}  // namespace confetto
