// The game: a window on the desktop, or headless for tests and tools.
#include <cstdio>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

#include "apps/confetto/GameOptions.h"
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

using confetto::GameOptions;

// Exit codes: 1 the game cannot run here, 2 a wrong command line found after parsing, 3 the
// data folder is in use (4, unsaved progress at quit, comes from the shell).
constexpr int kCannotRun = 1, kBadCommandLine = 2, kFolderInUse = 3;

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "confetto: %s\n", message.c_str());
    return code;
}

engine::EngineOptions EngineOptionsFor(const GameOptions& o) {
    engine::EngineOptions options;
    options.fixedStep = o.fixedStep || o.app.headless || o.app.noRender;
    options.seed = o.seed;
    options.dataDir = o.dataDir.empty() ? engine::Paths::DefaultDataDir() : o.dataDir;
    options.logFile = o.logFile;
    options.logToConsole = true;
    return options;
}

// A window plays to the sound card; headless runs are silent unless they record.
bool OpenAudio(const GameOptions& o, std::string* error) {
    engine::AudioSettings audio;
    audio.output = !o.audioOut.empty()                ? engine::AudioOutput::Loopback
                   : o.app.headless || o.app.noRender ? engine::AudioOutput::None
                                                      : engine::AudioOutput::Device;
    audio.recordPath = o.audioOut;
    if (audio.output == engine::AudioOutput::None)
        engine::Log::Info("Audio: headless run; the game runs silent");
    return engine::AudioSystem::Get().Open(audio, error);
}

// "RRGGBB", opaque.
bool ReadColor(const std::string& text, engine::Color& color) {
    unsigned rgb = 0;
    char tail = 0;
    if (text.size() != 6 || std::sscanf(text.c_str(), "%6x%c", &rgb, &tail) != 1) return false;
    color = engine::Color(static_cast<float>((rgb >> 16) & 255) / 255.0f,
                          static_cast<float>((rgb >> 8) & 255) / 255.0f,
                          static_cast<float>(rgb & 255) / 255.0f, 1.0f);
    return true;
}

// --render-references: the level scene photographs each level's finished jar and quits.
bool SetUpReferenceRun(GameOptions& o, std::string* error) {
    auto& run = game::LevelRenderer::CurrentRun();
    run.active = true;
    run.outDir = o.renderReferences;
    int from = 0, to = -1;
    char tail = 0;
    if (!o.renderRange.empty() &&
        (std::sscanf(o.renderRange.c_str(), "%d:%d%c", &from, &to, &tail) != 2 || from < 0 || to < from)) {
        *error = "--render-range: expected N:M with 0 <= N <= M, got '" + o.renderRange + "'";
        return false;
    }
    run.from = from;
    run.to = to;
    run.challenges = o.renderChallenges;
    if (!o.renderBackground.empty() && !ReadColor(o.renderBackground, run.background)) {
        *error = "--render-background: expected RRGGBB, got '" + o.renderBackground + "'";
        return false;
    }
    o.boot.scene = "1";
    return true;
}

// --autoplay-range N:M, checked once the content is loaded: the positions must be levels of
// the list.
bool ReadAutoplayRange(const GameOptions& o, game::Automation::Options& automate, std::string* error) {
    if (o.autoplayRange.empty()) return true;
    const std::string& range = o.autoplayRange;
    const auto colon = range.find(':');
    const game::LevelSet* set = game::Levels::ActiveLevelSet();
    const int count = set ? static_cast<int>(set->levels.size()) : 0;
    try {
        if (colon == std::string::npos) throw std::invalid_argument("no colon");
        std::size_t a = 0, b = 0;
        automate.rangeFrom = std::stoi(range.substr(0, colon), &a);
        automate.rangeTo = std::stoi(range.substr(colon + 1), &b);
        if (a != colon || b != range.size() - colon - 1) throw std::invalid_argument("extra");
    } catch (const std::exception&) {
        automate.rangeFrom = automate.rangeTo = -2;
    }
    if (automate.rangeFrom >= 0 && automate.rangeTo >= automate.rangeFrom && automate.rangeTo < count &&
        o.autoplay)
        return true;
    *error = "--autoplay-range needs --autoplay and N:M within 0.." + std::to_string(count - 1) + ", not '" +
             range + "'";
    return false;
}

// The frame loop, with the deliberate crash and the last frame's screenshot; false when the
// screenshot could not be written.
bool RunFrames(engine::App& shell, engine::Engine& engine, const GameOptions& o, int& code) {
    const int lastFrame = o.app.frames - 1;
    bool captured = o.screenshot.empty();
    code = shell.Run(engine, [&](int frame) {
        if (o.crashTest && frame == 0) engine::CrashReporter::CrashOnPurpose();
        if (!captured && frame == lastFrame) captured = engine::ScreenCapture::CaptureToFile(o.screenshot);
    });
    return captured;
}

// Everything after the store is open: the frame log, sound, the window, the content, the drivers, the loop.
int Play(GameOptions& o, engine::Engine& engine) {
    std::string error;
    if (!o.frameLog.empty() && !engine.Get<engine::FrameLog>().Open(o.frameLog, &error))
        return Fail(kBadCommandLine, error);
    game::CrashReportingApp::Start();  // first, so a crash anywhere after this leaves a report
    game::ServicesConfig::Current().ads = o.ads;
    if (!OpenAudio(o, &error)) return Fail(kCannotRun, error);
    if (!o.renderReferences.empty() && !SetUpReferenceRun(o, &error)) return Fail(kBadCommandLine, error);
    engine::App shell(o.app);
    if (!shell.Init(&error)) return Fail(kCannotRun, error);
    if (!game::BootGame(o.boot, &error)) return Fail(kCannotRun, error);
    game::Automation::Options automate{o.autoplay, o.levels, o.report, o.script, o.eventsOut};
    if (!ReadAutoplayRange(o, automate, &error)) return Fail(kBadCommandLine, error);
    game::Automation automation;
    if (!automation.Start(automate, &error)) return Fail(kBadCommandLine, error);
    int code = 0;
    if (!RunFrames(shell, engine, o, code))
        return Fail(kCannotRun, "could not write the screenshot " + o.screenshot +
                                    (o.app.frames < 1 ? " (--screenshot needs --frames N)" : ""));
    automation.Stop();
    return automation.exitCode() ? automation.exitCode() : code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Confetto: pour candies into a jar until it matches the recipe."};
    GameOptions options;
    confetto::AddOptions(cli, options);
    try {
        cli.parse(argc, argv);
        confetto::CheckOptions(cli, options);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    const engine::EngineOptions engineOptions = EngineOptionsFor(options);
    // Two games on one store would overwrite each other's progress.
    engine::DataFolderLock folderLock;
    std::string lockError;
    if (!folderLock.Acquire(engineOptions.dataDir, &lockError)) return Fail(kFolderInUse, lockError);
    engine::Engine engine(engineOptions);
    return Play(options, engine);
}
