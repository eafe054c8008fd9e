// Frames with the renderer's still layer on and off, side by side: a full level at rest, and
// the showcase jar with every candy moving (nothing to cache) or only a pouring few.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/LevelFill.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "game/scenes/ShowcaseScene.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
// Frames before the measure: long enough for still renderers to join the layer.
constexpr int kWarmUp = 40;

// Opens the offscreen context and publishes its size to the shared screen state. On failure the
// benchmark is marked as skipped and `gl` stays null, which callers test before building a scene.
// The context lives as long as this object, so it must stay in scope while frames are drawn.
struct Offscreen {
    std::unique_ptr<engine::GraphicsContext> gl;
    explicit Offscreen(benchmark::State& state) {
        gl = engine::GraphicsContext::Create(engine::GraphicsContext::Mode::Offscreen, kWidth, kHeight,
                                             "bench");
        if (!gl) {
            state.SkipWithError("no offscreen GL context");
            return;
        }
        auto& screen = engine::Screen::state();
        screen.width = kWidth;
        screen.height = kHeight;
        screen.graphicsAvailable = true;
    }
};

// Renderer slots drawn live and shown from the layer, per frame.
struct Counts {
    double items = 0, cached = 0;
    void Add(const engine::RenderSystem& rs) {
        items += rs.stats().itemsDrawn;
        cached += rs.stats().stillLayerItems;
    }
    void Report(benchmark::State& state) const {
        // At least 1, so a run without iterations divides by one and not by zero.
        const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["items_drawn"] = items / n;
        state.counters["still_layer_items"] = cached / n;
    }
};

// Measures a filled level in which the benchmark itself moves nothing between frames. A failed
// fill puts its reason in `error`, which becomes the skip message.
void Level(benchmark::State& state, int msaa, bool layer) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    const Offscreen screen(state);
    if (!screen.gl) return;
    std::string error;
    if (!bench::FillLevel(static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& rs = engine::RenderSystem::Get();
    // Both switches are set before the warm-up, so those frames already run in the mode being
    // measured.
    rs.SetMsaaSamples(msaa);
    rs.SetStillLayer(layer);
    engine.StepFrames(kWarmUp);
    // Drains the warm-up's GPU work, which would otherwise be charged to the first iteration.
    rs.WaitForGpu();
    Counts counts;
    for (auto _ : state) {
        engine.Step();
        rs.WaitForGpu();
        counts.Add(rs);
    }
    counts.Report(state);
}

// `moving` candies wobble every frame (all of them when -1), the rest stand still.
void Showcase(benchmark::State& state, int moving, bool layer) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    const Offscreen screen(state);
    if (!screen.gl) return;
    const auto content = game::ShowcaseScene::Build({.candies = static_cast<int>(state.range(0))});
    if (content.candies.empty()) {
        state.SkipWithError("the showcase has no candies (catalogue missing?)");
        return;
    }
    auto& rs = engine::RenderSystem::Get();
    rs.SetMsaaSamples(1);
    rs.SetStillLayer(layer);
    // -1 takes the whole jar, 20 the first 20 candies of the list. A positive `moving` must not
    // exceed the number built, as the indexing below is unchecked.
    const std::size_t n = moving < 0 ? content.candies.size() : static_cast<std::size_t>(moving);
    std::vector<glm::vec3> home;
    for (std::size_t i = 0; i < n; ++i) home.push_back(content.candies[i]->transform()->localPosition());
    int frame = 0;
    // Warm-up and timed loop share this step and its counter, so the motion runs on without a
    // break: the warm-up uses frames 1 to 40 and the first timed frame is 41. Offsets are taken
    // from the saved rest positions and so never add up.
    auto wobble = [&] {
        const float dy = 0.01f * std::sin(static_cast<float>(++frame));
        for (std::size_t i = 0; i < n; ++i)
            content.candies[i]->transform()->SetLocalPosition(home[i] + glm::vec3(0, dy, 0));
        engine.Step();
    };
    for (int i = 0; i < kWarmUp; ++i) wobble();
    rs.WaitForGpu();
    Counts counts;
    for (auto _ : state) {
        wobble();
        rs.WaitForGpu();
        counts.Add(rs);
    }
    counts.Report(state);
}

const bool registered = [] {
    // A level at rest, without multisampling (as on a software rasteriser) and at 4x.
    for (const int msaa : {1, 4})
        for (const bool on : {true, false}) {
            // With 4 samples and the layer off, the full name ends in LevelFrameMsaa4/off.
            const std::string s = std::string(msaa > 1 ? "Msaa4" : "") + (on ? "/on" : "/off");
            // Wall-clock time is used because waiting for the GPU may take little CPU time, which
            // a CPU clock would miss.
            benchmark::RegisterBenchmark(("Render/StillLayer/LevelFrame" + s).c_str(), Level, msaa, on)
                ->Arg(600)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    for (const bool on : {true, false}) {
        const std::string s = on ? "/on" : "/off";
        benchmark::RegisterBenchmark(("Render/StillLayer/ShowcaseAllMoving" + s).c_str(), Showcase, -1, on)
            ->Arg(600)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const bool on : {true, false}) {
        const std::string s = on ? "/on" : "/off";
        // 20 of the 600 requested candies move, leaving the others free to come from the layer.
        benchmark::RegisterBenchmark(("Render/StillLayer/ShowcasePouring" + s).c_str(), Showcase, 20, on)
            ->Arg(600)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
