// A real level frame through the game's renderer beside the least a renderer could do for
// the same candies (bench/ReferenceRenderer), at the same size and multisampling.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/LevelFill.h"
#include "bench/ReferenceRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "game/core/Game.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

// With CONFETTO_BENCH_SHOTS=<dir>, the last frame of each benchmark is written there, to see
// that both sides draw the same candies.
void SaveShot(const char* what, int candies, int samples) {
    const char* dir = std::getenv("CONFETTO_BENCH_SHOTS");
    if (!dir) return;
    engine::Texture2D shot(kWidth, kHeight);
    if (!shot.ReadPixels(engine::Rect{0, 0, kWidth, kHeight}, 0, 0)) return;
    const std::string name =
        std::string(what) + "-" + std::to_string(candies) + "-msaa" + std::to_string(samples);
    shot.SavePNG((std::filesystem::path(dir) / (name + ".png")).string(), false);
}

// Multisampling as the game chooses it for this GL driver, unless `msaa` says otherwise.
int Samples(const engine::GraphicsContext& gl, int msaa) {
    if (msaa >= 0) return msaa;
    return gl.softwareRenderer() ? 0 : 4;
}

void LevelFrame(benchmark::State& state, int candies, int msaa, bool reference) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    auto gl =
        engine::GraphicsContext::Create(engine::GraphicsContext::Mode::Offscreen, kWidth, kHeight, "bench");
    if (!gl) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    auto& screen = engine::Screen::state();
    screen.width = kWidth;
    screen.height = kHeight;
    screen.graphicsAvailable = true;
    std::string error;
    game::Game* g = bench::FillLevel(candies, error);
    if (!g) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& rs = engine::RenderSystem::Get();
    const int samples = Samples(*gl, msaa);
    rs.SetMsaaSamples(samples);
    // Programs, buffers and glyphs made, and the still candies in the still layer, before the
    // measure.
    engine.StepFrames(40);
    rs.WaitForGpu();
    state.counters["landed"] = g->GetActualCandies();
    state.counters["candies"] = bench::CandiesShown();
    state.counters["msaa"] = samples;

    if (reference) {
        bench::ReferenceRenderer ref;
        const engine::Camera* camera = engine::Camera::main();
        if (!camera || !ref.Capture(*camera, kWidth, kHeight, samples, error)) {
            state.SkipWithError(camera ? error.c_str() : "no main camera");
            return;
        }
        ref.Draw();
        glFinish();
        for (auto _ : state) {
            ref.Draw();
            glFinish();
        }
        SaveShot("reference", candies, samples);
        state.counters["draw_calls"] = ref.drawCalls();
        state.counters["triangles"] = static_cast<double>(ref.triangles());
        state.counters["candies"] = ref.candies();
        return;
    }
    double drawCalls = 0, triangles = 0;
    for (auto _ : state) {
        engine.Step();
        rs.WaitForGpu();
        drawCalls += rs.stats().drawCalls;
        triangles += static_cast<double>(rs.stats().triangles);
    }
    SaveShot("level", candies, samples);
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["triangles"] = triangles / n;
}

// Pairs next to each other, so both sides of a comparison see the same machine load.
const bool registered = [] {
    for (int candies : {50, 600}) {
        const std::string n = "/" + std::to_string(candies);
        benchmark::RegisterBenchmark(("Render/LevelFrame" + n).c_str(), LevelFrame, candies, -1, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Render/ReferenceFrame" + n).c_str(), LevelFrame, candies, -1, true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // The same at 4x multisampling, the default on a phone's GPU.
    for (int candies : {50, 600}) {
        const std::string n = "/" + std::to_string(candies);
        benchmark::RegisterBenchmark(("Render/LevelFrameMsaa4" + n).c_str(), LevelFrame, candies, 4, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Render/ReferenceFrameMsaa4" + n).c_str(), LevelFrame, candies, 4, true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
