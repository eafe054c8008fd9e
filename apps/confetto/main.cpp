// The game: a window on the desktop, or headless for tests and tools.
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include <CLI/CLI.hpp>

#include "apps/confetto/CommandLine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLog.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/App.h"
#include "engine/platform/CrashReporter.h"
#include "engine/render/ScreenCapture.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"
#include "game/scenes/Boot.h"
#include "game/services/ServicesConfig.h"
#include "game/services/sdk/CrashReportingApp.h"
#include "game/tools/Automation.h"
#include "game/tools/LevelRenderer.h"

namespace {

/// Checks an output option: its folder must exist and the file be writable.
void CheckOutput(const CLI::App& cli, const char* flag, const std::string& path) {
    if (cli.count(flag) == 0) return;
    const std::string why = path.empty() ? std::string("needs a file name") : confetto::CheckOutputFile(path);
    if (!why.empty()) throw CLI::ValidationError(flag, why);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Confetto: pour candies into a jar until it matches the recipe."};
    engine::AppConfig app;
    bool fixedStep = false;
    unsigned seed = 0;
    std::string dataDir, logFile, size, screenshot, script, eventsOut, report, safeArea, audioOut, frameLog;
    bool autoplay = false;
    int levels = 1;
    game::BootOptions boot;
    std::string ads = "fill";
    bool crashTest = false;
    cli.add_flag("--headless", app.headless, "Run without a display (offscreen GL)");
    cli.add_flag("--no-render", app.noRender, "Run without any graphics");
    cli.add_option("--frames", app.frames, "Quit after N frames")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    cli.add_flag("--fixed-step", fixedStep,
                 "Each frame is exactly 1/60 s of game time (default when headless)");
    cli.add_option("--seed", seed, "Seed of the random generator");
    cli.add_option("--data-dir", dataDir, "Folder of the player's store (default: the user's data folder)");
    cli.add_option("--log-file", logFile, "Also write the log to this file");
    cli.add_option("--frame-log", frameLog,
                   "Write where each frame's time went to this file, a line a frame");
    cli.add_option("--scene", boot.scene, "Start scene: build index or name");
    cli.add_option("--size", size, "Window or offscreen size, WxH");
    cli.add_option("--msaa", app.msaa,
                   "Multisampling of the 3D view: 0, 2 or 4 (default: 4 on a GPU, 0 on a software renderer)")
        ->check(CLI::IsMember({0, 2, 4}));
    cli.add_option("--still-layer", app.stillLayer,
                   "Draw what stands still once into a cached picture: on (default) or off")
        ->transform(CLI::IsMember(std::map<std::string, bool>{{"on", true}, {"off", false}}));
    cli.add_option("--content-dir", boot.contentDir, "Folder of the game's content");
    cli.add_option("--challenge", boot.challenge, "Challenge level to play in scene 3 (from 0)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option(
        "--safe-area", safeArea,
        "Simulate a notch: unsafe pixels at the left,bottom,right,top edges (for example 0,60,0,120)");
    cli.add_option("--screenshot", screenshot, "Write the last frame to this PNG file");
    cli.add_flag("--autoplay", autoplay, "A bot plays the levels");
    cli.add_option("--levels", levels, "Levels the bot plays before quitting")->check(CLI::Range(1, 1000000));
    cli.add_option("--report", report, "Where the bot writes what it played (JSON)");
    std::string autoplayRange;
    cli.add_option("--autoplay-range", autoplayRange,
                   "The bot plays level positions N to M once each, outside the progression (N:M)");
    cli.add_option("--script", script, "Drive the run from a script: one JSON step per line");
    cli.add_option("--events-out", eventsOut,
                   "Write every event of the hub to this file, one JSON line each");
    cli.add_option("--ads", ads,
                   "What the local ad network does: fill, nofill, fail or slow (fills after 3 s)")
        ->check(CLI::IsMember({"fill", "nofill", "fail", "slow"}));
    cli.add_option("--audio-out", audioOut,
                   "Record what the player would hear to this WAV file (follows game time)");
    std::string renderReferences, renderRange, renderBackground;
    cli.add_option("--references-dir", boot.referencesDir,
                   "Folder of the baked level pictures (default: the build's)");
    cli.add_option("--render-references", renderReferences,
                   "Authoring: photograph each level's finished jar into DIR/Levels, then quit");
    bool renderChallenges = false;
    cli.add_flag("--render-challenges", renderChallenges,
                 "Authoring: with --render-references, photograph the one-jar challenge puzzles instead");
    cli.add_option("--render-range", renderRange, "Authoring: first and last level index to photograph, N:M");
    cli.add_option("--render-background", renderBackground,
                   "Authoring: background colour of the pictures, RRGGBB");
    cli.add_flag("--crash-test", crashTest,
                 "Crash on purpose after the first frame (tests the crash reports)");
    try {
        cli.parse(argc, argv);
        std::string why;
        if (cli.count("--size") && !confetto::ParseSize(size, app.width, app.height, &why))
            throw CLI::ValidationError("--size", why);
        if (cli.count("--safe-area")) {
            engine::Rect insets;
            if (!confetto::ParseSafeArea(safeArea, app.width, app.height, insets, &why))
                throw CLI::ValidationError("--safe-area", why);
            app.safeAreaInsets = insets;
        }
        // An empty folder would silently mean the player's real store.
        if (cli.count("--data-dir") && dataDir.empty())
            throw CLI::ValidationError("--data-dir",
                                       "needs a folder (leave it out for the user's data folder)");
        for (const auto& [flag, path] : {std::pair<const char*, const std::string&>{"--report", report},
                                         {"--log-file", logFile},
                                         {"--events-out", eventsOut},
                                         {"--frame-log", frameLog},
                                         {"--screenshot", screenshot}})
            CheckOutput(cli, flag, path);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    engine::EngineOptions options;
    options.fixedStep = fixedStep || app.headless || app.noRender;
    options.seed = seed;
    options.dataDir = dataDir.empty() ? engine::Paths::DefaultDataDir() : dataDir;
    options.logFile = logFile;
    options.logToConsole = true;
    // Two games on one store would overwrite each other's progress.
    engine::DataFolderLock folderLock;
    {
        std::string lockError;
        if (!folderLock.Acquire(options.dataDir, &lockError)) {
            std::fprintf(stderr, "confetto: %s\n", lockError.c_str());
            return 3;
        }
    }
    engine::Engine engine(options);
    std::string error;
    if (!frameLog.empty() && !engine.Get<engine::FrameLog>().Open(frameLog, &error)) {
        std::fprintf(stderr, "confetto: %s\n", error.c_str());
        return 2;
    }
    game::CrashReportingApp::Start();  // first, so a crash anywhere after this leaves a report
    game::ServicesConfig::Current().ads = ads;

    // A window plays to the sound card; headless runs are silent unless they record.
    engine::AudioSettings audio;
    audio.output = !audioOut.empty()              ? engine::AudioOutput::Loopback
                   : app.headless || app.noRender ? engine::AudioOutput::None
                                                  : engine::AudioOutput::Device;
    audio.recordPath = audioOut;
    if (audio.output == engine::AudioOutput::None)
        engine::Log::Info("Audio: headless run; the game runs silent");
    if (!engine::AudioSystem::Get().Open(audio, &error)) {
        std::fprintf(stderr, "confetto: %s\n", error.c_str());
        return 1;
    }

    if (!renderReferences.empty()) {
        auto& run = game::LevelRenderer::CurrentRun();
        run.active = true;
        run.outDir = renderReferences;
        int from = 0, to = -1;
        char tail = 0;
        if (!renderRange.empty() &&
            (std::sscanf(renderRange.c_str(), "%d:%d%c", &from, &to, &tail) != 2 || from < 0 || to < from)) {
            std::fprintf(stderr, "confetto: --render-range: expected N:M with 0 <= N <= M, got '%s'\n",
                         renderRange.c_str());
            return 2;
        }
        run.from = from;
        run.to = to;
        run.challenges = renderChallenges;
        unsigned rgb = 0;
        if (!renderBackground.empty()) {
            if (renderBackground.size() != 6 ||
                std::sscanf(renderBackground.c_str(), "%6x%c", &rgb, &tail) != 1) {
                std::fprintf(stderr, "confetto: --render-background: expected RRGGBB, got '%s'\n",
                             renderBackground.c_str());
                return 2;
            }
            run.background = engine::Color(static_cast<float>((rgb >> 16) & 255) / 255.0f,
                                           static_cast<float>((rgb >> 8) & 255) / 255.0f,
                                           static_cast<float>(rgb & 255) / 255.0f, 1.0f);
        }
        boot.scene = "1";
    }
    engine::App shell(app);
    if (!shell.Init(&error)) {
        std::fprintf(stderr, "confetto: %s\n", error.c_str());
        return 1;
    }
    if (!game::BootGame(boot, &error)) {
        std::fprintf(stderr, "confetto: %s\n", error.c_str());
        return 1;
    }
    game::Automation::Options automate{autoplay, levels, report, script, eventsOut};
    if (!autoplayRange.empty()) {
        // Checked once the content is loaded: the positions must be levels of the list.
        const auto colon = autoplayRange.find(':');
        const int count = game::Levels::ActiveLevelSet()
                              ? static_cast<int>(game::Levels::ActiveLevelSet()->levels.size())
                              : 0;
        try {
            if (colon == std::string::npos) throw std::invalid_argument("no colon");
            std::size_t a = 0, b = 0;
            automate.rangeFrom = std::stoi(autoplayRange.substr(0, colon), &a);
            automate.rangeTo = std::stoi(autoplayRange.substr(colon + 1), &b);
            if (a != colon || b != autoplayRange.size() - colon - 1) throw std::invalid_argument("extra");
        } catch (const std::exception&) {
            automate.rangeFrom = automate.rangeTo = -2;
        }
        if (automate.rangeFrom < 0 || automate.rangeTo < automate.rangeFrom || automate.rangeTo >= count ||
            !autoplay) {
            std::fprintf(stderr,
                         "confetto: --autoplay-range needs --autoplay and N:M within 0..%d, not '%s'\n",
                         count - 1, autoplayRange.c_str());
            return 2;
        }
    }
    game::Automation automation;
    if (!automation.Start(automate, &error)) {
        std::fprintf(stderr, "confetto: %s\n", error.c_str());
        return 2;
    }
    int lastFrame = app.frames - 1;
    bool captured = screenshot.empty();
    const int code = shell.Run(engine, [&](int frame) {
        if (crashTest && frame == 0) engine::CrashReporter::CrashOnPurpose();
        if (!captured && frame == lastFrame) captured = engine::ScreenCapture::CaptureToFile(screenshot);
    });
    if (!captured) {
        std::fprintf(stderr, "confetto: could not write the screenshot %s%s\n", screenshot.c_str(),
                     app.frames < 1 ? " (--screenshot needs --frames N)" : "");
        return 1;
    }
    automation.Stop();
    return automation.exitCode() ? automation.exitCode() : code;
}
