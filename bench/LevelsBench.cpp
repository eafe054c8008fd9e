/*
 * Times one push to the unlock queue together with one choice of the next level. The play records,
 * player counts and owned items are built before the timed loop; the records and the level index
 * are reached through static members of Levels, while the queue is fed through the component
 * created here. Missing content skips the benchmark with the loader's reason.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentPaths.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/Levels.h"

namespace {

using game::ItemType;
using game::Levels;

// The choice of the next level on the shipped list (600 levels) with 300 levels played and
// most items owned: every call walks the list, pops the unlock queue and scores the pool.
void LevelsAdvanceByUnlockables(benchmark::State& state) {
    engine::Engine engine;
    std::string error;
    if (!game::ContentLibrary::Get().Load(game::ContentPaths::DefaultContentDir(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* levels = engine::GameObject::Create("Levels")->AddComponent<Levels>();
    const int count = static_cast<int>(levels->LevelSet().levels.size());
    auto& records = Levels::Records();
    // Steps of 7 share no factor with 600 levels, so the 300 records name different levels: entry
    // 86 wraps to 602 % 600 = 2.
    for (int i = 0; i < 300; ++i)
        records.records.push_back({(i * 7) % count, engine::Random::Range(0, 400), 2, 4});
    // Counts rise with the index: item 0 is added once, item 8 nine times.
    for (int i = 0; i < 9; ++i) {
        for (int k = 0; k <= i; ++k) {
            Levels::LevelsRecords::AddPlayerCountByType(ItemType::Lead, i);
            Levels::LevelsRecords::AddPlayerCountByType(ItemType::Jar, i);
            Levels::LevelsRecords::AddPlayerCountByType(ItemType::Candy, i);
        }
    }
    game::ItemsManager::Unlockables owned;
    game::ItemsManager::Unlockables::GetDefaultUnlockables(owned);
    for (int i = 0; i < 7; ++i) {
        owned.SetItemUnlocked(ItemType::Jar, i, true);
        owned.SetItemUnlocked(ItemType::Lead, i, true);
    }
    Levels::SetAbsoluteLevelIndex(300);
    int pushed = 0;
    for (auto _ : state) {
        // The push is timed too; it cycles through leads 0 to 6, all owned above.
        levels->PushNewUnlock(ItemType::Lead, pushed++ % 7);
        benchmark::DoNotOptimize(&Levels::AdvanceLevelByUnlockables(owned));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LevelsAdvanceByUnlockables)->Name("Levels/AdvanceByUnlockables")->Unit(benchmark::kMicrosecond);

}  // namespace
