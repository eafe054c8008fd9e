/*
 * Times one complete frame of the candy showcase, from scene update until the GPU has finished,
 * with instancing on or off. The engine is created first, then an offscreen context, the screen
 * size and the scene, and two untimed frames run before the loop. Each timed pass moves the
 * candies, steps the engine, waits for the GPU and sums the renderer's statistics, which become
 * per-frame averages. One last frame without movement gives the byte count for candies at rest.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "game/scenes/ShowcaseScene.h"

namespace {

// One whole frame of the showcase scene at 540x960 offscreen, every candy moving a little
// (as while pouring), finished on the GPU. Counters: draw calls and per-instance bytes of such
// a frame, and the bytes of a frame after the candies have stopped (frozen_instance_bytes).
void Showcase(benchmark::State& state, bool instancing) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    auto gl = engine::GraphicsContext::Create(engine::GraphicsContext::Mode::Offscreen, 540, 960, "bench");
    if (!gl) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    auto& screen = engine::Screen::state();
    screen.width = 540;
    screen.height = 960;
    screen.graphicsAvailable = true;
    const auto content = game::ShowcaseScene::Build({.candies = static_cast<int>(state.range(0))});
    if (content.candies.empty()) {
        state.SkipWithError("the showcase has no candies (catalogue missing?)");
        return;
    }
    auto& rs = engine::RenderSystem::Get();
    rs.SetInstancing(instancing);
    engine.StepFrames(2);
    rs.WaitForGpu();

    // Rest positions, so each frame sets rest plus offset; adding to the current position would
    // let the candies drift.
    std::vector<glm::vec3> home;
    for (auto* c : content.candies) home.push_back(c->transform()->localPosition());
    int frame = 0;
    double drawCalls = 0, bytes = 0, triangles = 0;
    for (auto _ : state) {
        // The frame number is the angle in radians, so neighbouring frames differ: frame 1 gives
        // about 0.0084, frame 2 about 0.0091.
        const float wobble = 0.01f * std::sin(static_cast<float>(++frame));
        for (std::size_t i = 0; i < home.size(); ++i)
            content.candies[i]->transform()->SetLocalPosition(home[i] + glm::vec3(0, wobble, 0));
        engine.Step();
        rs.WaitForGpu();
        drawCalls += rs.stats().drawCalls;
        bytes += static_cast<double>(rs.stats().instanceBytes);
        triangles += static_cast<double>(rs.stats().triangles);
    }
    engine.StepFrames(1);  // the candies stop
    const double frozen = static_cast<double>(rs.stats().instanceBytes);
    // At least 1, so the divisions below hold even if no iteration ran.
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["instance_bytes"] = bytes / n;
    state.counters["triangles"] = triangles / n;
    state.counters["frozen_instance_bytes"] = frozen;
}

// Initialising this constant runs the lambda at program start, which is what registers the
// benchmarks.
const bool registered = [] {
    benchmark::RegisterBenchmark("Render/Showcase", Showcase, true)
        ->Arg(10)
        ->Arg(600)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Render/ShowcasePerDraw", Showcase, false)
        ->Arg(600)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
