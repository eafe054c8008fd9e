// The main thread's share of analytics: one hub-driven level event through all four services.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "game/core/GameEvents.h"
#include "game/scenes/Scenes.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/sdk/AnalyticsServices.h"

namespace {

namespace fs = std::filesystem;

// `withAnalytics` false is the baseline: the same raise of the channel with nobody listening.
void LevelEvent(benchmark::State& state, bool withAnalytics) {
    const fs::path dir =
        fs::temp_directory_path() / ("confetto-bench-analytics-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        engine::EngineOptions options;
        options.seed = 1;
        options.dataDir = dir.string();
        engine::Engine engine(options);
        game::RegisterServiceTemplates();
        game::GameEvents* hub = game::GameEvents::Instance();
        if (withAnalytics) game::AnalyticsManager::Instance();
        auto& writer = game::AnalyticsServices::Get().writer();
        std::int64_t n = 0;
        for (auto _ : state) {
            hub->onLevelStarted.Invoke(0);
            // Keep the worker's queue short, so every event costs what it costs in a game.
            if (++n % 1024 == 0) {
                state.PauseTiming();
                writer.Flush(true);
                state.ResumeTiming();
            }
        }
    }
    fs::remove_all(dir);
}

void AnalyticsEvent(benchmark::State& state) {
    LevelEvent(state, true);
}
void AnalyticsEventBaseline(benchmark::State& state) {
    LevelEvent(state, false);
}

BENCHMARK(AnalyticsEventBaseline)->Name("Analytics/EventBaseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(AnalyticsEvent)->Name("Analytics/Event")->Unit(benchmark::kMicrosecond);

}  // namespace
