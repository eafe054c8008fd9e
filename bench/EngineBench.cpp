#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// A component that does nothing: the frame loop's own overhead is what we measure.
class Idle : public engine::Component {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

void EngineFrameLoop(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("idle")->AddComponent<Idle>();
    engine.Step();
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(EngineFrameLoop)->Name("Engine/FrameLoop")->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
