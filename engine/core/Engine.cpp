/*
 * Sets up the process-wide state of one run, drives its frames and takes the state down again. The
 * constructor publishes the instance first, so set-up code can reach it through Current. Teardown
 * order matters: scenes, queued destruction, preferences, services from newest to oldest, then the
 * loop.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Time.h"

namespace engine {

Engine::Engine(EngineOptions options) : options_(std::move(options)), loop_(std::make_unique<FrameLoop>()) {
    assert(!current_ && "Only one engine at a time: destroy the previous engine::Engine first");
    current_ = this;
    Log::Configure(options_);
    Random::InitState(options_.seed);
    Get<TimeState>().fixedStepMode = options_.fixedStep;
    PlayerPrefs::Open(options_.dataDir, PrefsOpenOptions{options_.prefsReadOnly, options_.prefsCommitWaitMs});
}

Engine::~Engine() {
    // Scenes go first, while every service their components may call is still there.
    if (auto* scenes = Find<SceneRegistry>()) scenes->Shutdown();
    loop_->FlushDestroyed();
    PlayerPrefs::Flush();
    // An entry leaves both containers before its service dies, so Find cannot hand out a
    // half-destroyed one, and a service made by another's destructor is still picked up here.
    while (!order_.empty()) {
        auto entry = std::move(order_.back());
        order_.pop_back();
        services_.erase(entry.first);
        entry.second.reset();
    }
    loop_.reset();
    current_ = nullptr;
}

void Engine::AddHooks(FrameHooks* hooks) {
    if (std::find(hooks_.begin(), hooks_.end(), hooks) != hooks_.end()) return;
    hooks_.push_back(hooks);
    std::stable_sort(hooks_.begin(), hooks_.end(),
                     [](const FrameHooks* a, const FrameHooks* b) { return a->Order() < b->Order(); });
}

void Engine::RemoveHooks(FrameHooks* hooks) {
    std::erase(hooks_, hooks);
}

void Engine::Step() {
    loop_->Step();
}

void Engine::StepFrames(int n) {
    for (int i = 0; i < n && !quitRequested_; ++i) Step();
}

void Engine::StepSeconds(float seconds) {
    // The 1e-6 margin below absorbs rounding: 0.05 s at 1/60 s per frame ends after 3 frames, not
    // 4.
    const double end = Get<TimeState>().time + seconds;
    do {
        Step();
    } while (Get<TimeState>().time < end - 1e-6 && !quitRequested_);
}

}  // namespace engine
