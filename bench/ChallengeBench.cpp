// The physics step of the busiest challenge puzzle: every candy spawned at once, piling up
// behind the pins, no rendering.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentPaths.h"
#include "game/levels/ChallengeLevels.h"
#include "game/modes/ChallengeLibrary.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/scenes/SceneIndex.h"
#include "game/scenes/Scenes.h"

namespace {

void ChallengeStep(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    std::string error;
    const std::string dir = game::ContentPaths::DefaultContentDir();
    auto& content = game::ContentLibrary::Get();
    if (!content.LoadCatalogue(dir, error) ||
        !game::ChallengeLibrary::Get().Load(game::ContentPaths::ChallengesDir(dir), content.catalogue(),
                                            content.levelSet(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The busiest puzzle: the most jars, so the most candies.
    const auto& puzzles = game::ChallengeLibrary::Get().puzzles();
    int busiest = 0;
    for (int i = 0; i < static_cast<int>(puzzles.size()); ++i)
        if (puzzles[i].jars.size() > puzzles[static_cast<std::size_t>(busiest)].jars.size()) busiest = i;
    game::RegisterServiceTemplates();
    game::RegisterScenes();
    game::ChallengeLevels::SetLevelIndex(busiest);

    // Each round loads the puzzle afresh and steps its first seconds: the pile-up.
    constexpr int kFramesPerRound = 180;
    double physics = 0;
    int frames = kFramesPerRound, candies = 0;
    for (auto _ : state) {
        if (frames == kFramesPerRound) {
            state.PauseTiming();
            engine::SceneManager::LoadSceneNow(game::SceneIndex::Challenge);
            engine.StepFrames(1);
            candies = game::GameChallengeLevel::Instance()->candiesSpawned();
            frames = 0;
            state.ResumeTiming();
        }
        engine.Step();
        physics += engine.loop().lastFrame().fixedStepMs;
        ++frames;
    }
    state.counters["physics_ms"] = physics / static_cast<double>(state.iterations());
    state.counters["candies"] = candies;
    state.counters["puzzle"] = busiest + 1;
}
BENCHMARK(ChallengeStep)->Name("Challenge/Step")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
