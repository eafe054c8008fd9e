/*
 * Declares the game's command line and then checks what CLI11's per-option validators do not.
 * AddOptions binds each option to a field of GameOptions, so the parse writes straight into that
 * object. CheckOptions has to run after the parse, since it asks which options were given and
 * reads their text. It turns the size and the safe area into numbers and reports problems as CLI11
 * validation errors, which callers can handle like any other parse error.
 */
#include "apps/confetto/GameOptions.h"

#include <limits>
#include <map>
#include <utility>

#include <CLI/CLI.hpp>

#include "apps/confetto/CommandLine.h"

namespace confetto {

namespace {

/// An output option: its folder must exist and the file be writable.
void CheckOutput(const CLI::App& cli, const char* flag, const std::string& path) {
    // An option that was not given is not checked, so an empty path is an error only when the user
    // typed it.
    if (cli.count(flag) == 0) return;
    const std::string why = path.empty() ? std::string("needs a file name") : CheckOutputFile(path);
    if (!why.empty()) throw CLI::ValidationError(flag, why);
}

}  // namespace

// One flat list, in the order --help shows them.
void AddOptions(CLI::App& cli, GameOptions& o) {
    // CLI11 keeps references to these fields, so `o` has to stay alive and in place until the
    // parse is over.
    cli.add_flag("--headless", o.app.headless, "Run without a display (offscreen GL)");
    cli.add_flag("--no-render", o.app.noRender, "Run without any graphics");
    // Zero is accepted; the range shuts out negative counts.
    cli.add_option("--frames", o.app.frames, "Quit after N frames")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    cli.add_flag("--fixed-step", o.fixedStep,
                 "Each frame is exactly 1/60 s of game time (default when headless)");
    cli.add_option("--seed", o.seed, "Seed of the random generator");
    cli.add_option("--data-dir", o.dataDir, "Folder of the player's store (default: the user's data folder)");
    cli.add_option("--log-file", o.logFile, "Also write the log to this file");
    cli.add_option("--frame-log", o.frameLog,
                   "Write where each frame's time went to this file, a line a frame");
    cli.add_option("--scene", o.boot.scene, "Start scene: build index or name");
    // Stored as text; CheckOptions splits it into width and height after the parse.
    cli.add_option("--size", o.size, "Window or offscreen size, WxH");
    cli.add_option("--msaa", o.app.msaa,
                   "Multisampling of the 3D view: 0, 2 or 4 (default: 4 on a GPU, 0 on a software renderer)")
        ->check(CLI::IsMember({0, 2, 4}));
    // transform() replaces the word by its mapped value before it is stored, so "off" arrives in
    // the field as false. A word outside the map is refused.
    cli.add_option("--still-layer", o.app.stillLayer,
                   "Draw what stands still once into a cached picture: on (default) or off")
        ->transform(CLI::IsMember(std::map<std::string, bool>{{"on", true}, {"off", false}}));
    cli.add_option("--content-dir", o.boot.contentDir, "Folder of the game's content");
    cli.add_option("--challenge", o.boot.challenge, "Challenge level to play in scene 3 (from 0)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option(
        "--safe-area", o.safeArea,
        "Simulate a notch: unsafe pixels at the left,bottom,right,top edges (for example 0,60,0,120)");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    cli.add_flag("--autoplay", o.autoplay, "A bot plays the levels");
    cli.add_option("--levels", o.levels, "Levels the bot plays before quitting")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--report", o.report, "Where the bot writes what it played (JSON)");
    // Kept as text: neither the parse nor CheckOptions looks at its N:M form.
    cli.add_option("--autoplay-range", o.autoplayRange,
                   "The bot plays level positions N to M once each, outside the progression (N:M)");
    cli.add_option("--script", o.script, "Drive the run from a script: one JSON step per line");
    cli.add_option("--events-out", o.eventsOut,
                   "Write every event of the hub to this file, one JSON line each");
    cli.add_option("--ads", o.ads,
                   "What the local ad network does: fill, nofill, fail or slow (fills after 3 s)")
        ->check(CLI::IsMember({"fill", "nofill", "fail", "slow"}));
    cli.add_option("--audio-out", o.audioOut,
                   "Record what the player would hear to this WAV file (follows game time)");
    cli.add_option("--references-dir", o.boot.referencesDir,
                   "Folder of the baked level pictures (default: the build's)");
    cli.add_option("--render-references", o.renderReferences,
                   "Authoring: photograph each level's finished jar into DIR/Levels, then quit");
    cli.add_flag("--render-challenges", o.renderChallenges,
                 "Authoring: with --render-references, photograph the one-jar challenge puzzles instead");
    cli.add_option("--render-range", o.renderRange,
                   "Authoring: first and last level index to photograph, N:M");
    cli.add_option("--render-background", o.renderBackground,
                   "Authoring: background colour of the pictures, RRGGBB");
    cli.add_flag("--crash-test", o.crashTest,
                 "Crash on purpose after the first frame (tests the crash reports)");
}

// Throws on the first problem found, in the order below, so one message is shown at a time. Fields
// are changed only for options that were given.
void CheckOptions(const CLI::App& cli, GameOptions& o) {
    std::string why;
    // Without --size the width and height keep the values they already had. The size goes before
    // the safe area, whose check needs the final screen.
    if (cli.count("--size") && !ParseSize(o.size, o.app.width, o.app.height, &why))
        throw CLI::ValidationError("--size", why);
    // With --size 540x960, the insets 0,60,0,120 leave 540 x 780 pixels visible and pass. Insets
    // that use up the whole width or height are refused.
    if (cli.count("--safe-area")) {
        engine::Rect insets;
        if (!ParseSafeArea(o.safeArea, o.app.width, o.app.height, insets, &why))
            throw CLI::ValidationError("--safe-area", why);
        // Assigned only after the text has passed, so a refused value never reaches the app's
        // settings.
        o.app.safeAreaInsets = insets;
    }
    // An empty folder would silently mean the player's real store.
    if (cli.count("--data-dir") && o.dataDir.empty())
        throw CLI::ValidationError("--data-dir", "needs a folder (leave it out for the user's data folder)");
    // The pairs refer to the strings inside `o` instead of copying them. Only the first pair
    // spells out its type; the loop deduces the list's type from it, and the others follow.
    for (const auto& [flag, path] : {std::pair<const char*, const std::string&>{"--report", o.report},
                                     {"--log-file", o.logFile},
                                     {"--events-out", o.eventsOut},
                                     {"--frame-log", o.frameLog},
                                     {"--screenshot", o.screenshot}})
        CheckOutput(cli, flag, path);
}

}  // namespace confetto
