// A whole frame of the game scene while a dispenser pours into the bottle, offscreen.
#include <benchmark/benchmark.h>

#include "bench/LevelFill.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/GraphicsContext.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentPaths.h"
#include "game/core/Game.h"
#include "game/scenes/SceneIndex.h"
#include "game/scenes/Scenes.h"

namespace {

// Sets up a real pour, then times whole frames of it. Everything before the timed loop is left out
// of the measurement, and the engine's own timings for each frame are summed to split it into
// physics, rendering and the rest.
void GamePourFrame(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    auto gfx = engine::GraphicsContext::Create(engine::GraphicsContext::Mode::Offscreen, 540, 960, "bench");
    std::string error;
    // Without a graphics context the content is not loaded at all, so error would be empty and a
    // fixed message is used instead.
    if (!gfx || !game::ContentLibrary::Get().Load(game::ContentPaths::DefaultContentDir(), error)) {
        state.SkipWithError(gfx ? error.c_str() : "no offscreen GL");
        return;
    }
    game::RegisterServiceTemplates();
    game::RegisterScenes();
    engine::SceneManager::LoadSceneNow(game::SceneIndex::Game);
    // Fill the bottle without drawing: the pour is what is measured, not the set-up.
    engine::Screen::state().graphicsAvailable = false;
    engine.StepSeconds(1.5f);
    game::Game* g = game::Game::Instance();
    g->dontFinishLevel = true;
    bench::HoldButtons(*g, true);
    const int wanted = static_cast<int>(state.range(0));
    // The limit on steps ends the filling even if the wanted number is never reached. The candies
    // counter then shows how many there really were.
    for (int i = 0; i < 200000 && g->GetActualCandies() < wanted; ++i) engine.Step();
    engine::Screen::state().graphicsAvailable = true;
    // The first frames drawn after the switch stay out of the timing.
    engine.StepFrames(5);

    double physics = 0, render = 0, frame = 0;
    for (auto _ : state) {
        engine.Step();
        gfx->SwapBuffers();  // the frame is shown, so its drawing is done
        const auto& s = engine.loop().lastFrame();
        physics += s.fixedStepMs;
        render += s.renderMs;
        frame += s.frameMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["physics_ms"] = physics / n;
    state.counters["render_ms"] = render / n;
    state.counters["frame_ms"] = frame / n;
    // What neither physics nor rendering explains: a 10 ms frame with 4 ms and 5 ms of those gives
    // 10%. The test avoids dividing by zero.
    state.counters["other_pct"] = frame > 0 ? 100.0 * (frame - physics - render) / frame : 0;
    // Read after the loop with the buttons still held, so it can exceed the number asked for.
    state.counters["candies"] = g->GetActualCandies();
    bench::HoldButtons(*g, false);
}
BENCHMARK(GamePourFrame)
    ->Name("Game/PourFrame")
    ->Arg(190)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
