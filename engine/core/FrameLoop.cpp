/*
 * Drives a whole frame from Step: hooks, clock, Start calls, the per-frame component passes,
 * routines and deferred destruction, timing each part as it goes. Components sit in one slot list
 * per pass, and each remembers its slot numbers in loopIndex_, so leaving a list is a direct write
 * of nullptr. Slots keep their places while passes run, and Compact closes the gaps at the end of
 * the frame. Start and destruction requests wait in queues until Step reaches them.
 */
#include "engine/core/FrameLoop.h"

#include <chrono>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

std::uint64_t NowNs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void FrameLoop::Step() {
    const std::uint64_t frameStart = NowNs();
    current_ = {};
    // A reference, so what subsystems add through currentFrame() lands in the same totals;
    // lastFrame() keeps the previous frame until the copy at the end.
    FrameStats& stats = current_;
    Engine& engine = Engine::Current();
    // Hooks may come and go during a frame: walk a copy.
    auto hooks = engine.hooks();
    for (auto* h : hooks) h->BeginFrame();
    std::uint64_t mark = NowNs();
    stats.beginMs = (mark - frameStart) * 1e-6;

    AdvanceTime();
    SceneManager::ProcessLoads();
    RunStarts();
    const std::uint64_t loaded = NowNs();
    stats.loadMs = (loaded - mark) * 1e-6;

    auto& t = engine.Get<TimeState>();
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    // With a 0.02 s step and 1/60 s frames, the first frame runs no step (0.0167) and the second
    // runs one (0.0333, leaving 0.0133). The small tolerance keeps rounding from delaying a step
    // that is just due.
    while (t.fixedAccumulator >= t.fixedDeltaTime - 1e-7 && steps < Time::kMaxFixedStepsPerFrame) {
        t.inFixedStep = true;
        ForEachLive(kFixedUpdate, &Component::FixedUpdate);
        const std::uint64_t physicsStart = NowNs();
        for (auto* h : engine.hooks()) h->FixedStep(t.fixedDeltaTime);
        stats.fixedStepMs += (NowNs() - physicsStart) * 1e-6;
        t.inFixedStep = false;
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        ++steps;
    }
    if (steps == Time::kMaxFixedStepsPerFrame) t.fixedAccumulator = 0;  // too slow: drop, don't spiral

    mark = NowNs();
    ForEachLive(kUpdate, &Component::Update);
    auto& routines = engine.Get<RoutineScheduler>();
    routines.Run(false);
    ForEachLive(kLateUpdate, &Component::LateUpdate);

    hooks = engine.hooks();
    const std::uint64_t renderStart = NowNs();
    stats.updateMs = (renderStart - mark) * 1e-6;
    for (auto* h : hooks) h->Render();
    stats.renderMs = (NowNs() - renderStart) * 1e-6;
    routines.Run(true);
    FlushDestroyed();
    hooks = engine.hooks();
    for (auto* h : hooks) h->EndFrame();
    // Moves slots, so it has to wait until no pass is walking them.
    Compact();
    stats.frameMs = (NowNs() - frameStart) * 1e-6;
    stats_ = stats;
}

void FrameLoop::AdvanceTime() {
    auto& t = Engine::Current().Get<TimeState>();
    const std::uint64_t now = NowNs();
    double unscaled;
    // A capture rate wins over everything. The first frame has no earlier clock reading, so it
    // takes 1/60 s as fixed-step mode does; otherwise the measured time is used, up to a cap.
    if (t.captureFramerate > 0) {
        unscaled = 1.0 / t.captureFramerate;
    } else if (t.fixedStepMode || t.lastCounterNs == 0) {
        unscaled = 1.0 / 60.0;
    } else {
        unscaled = std::min<double>((now - t.lastCounterNs) * 1e-9, Time::kMaximumDeltaTime);
    }
    // Real time follows the clock in every mode, without the cap or the time scale.
    if (t.lastCounterNs != 0) t.realtime += (now - t.lastCounterNs) * 1e-9;
    t.lastCounterNs = now;
    t.unscaledDeltaTime = static_cast<float>(unscaled);
    t.unscaledTime += unscaled;
    t.deltaTime = static_cast<float>(unscaled * t.timeScale);
    t.time += unscaled * t.timeScale;
    ++t.frameCount;
}

void FrameLoop::RunStarts() {
    if (pendingStart_.empty()) return;
    // Taken out first, so components queued by a Start call go to a fresh list and wait for the
    // next frame.
    auto list = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : list) {
        Component* c = r.get();
        // Disabling and enabling again before Start queues a component twice; started_ stops the
        // second call. One that is disabled now is dropped, and its next OnEnable queues it again.
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

void FrameLoop::ForEachLive(Pass pass, void (Component::*method)()) {
    auto& slots = passes_[pass].slots;
    const std::uint8_t idle = static_cast<std::uint8_t>(1u << pass);
    // Fixed up front: components registered during the pass are not visited in it. Slots are read
    // by index because an added component may reallocate the vector.
    const std::size_t n = slots.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = slots[i];
        if (!c || !c->started_ || !c->enabled_ || !c->gameObject_->lifeActive_) continue;
        (c->*method)();
        // The call may have destroyed it (its slot is empty then) or added components.
        c = slots[i];
        // The base bodies in Component set this bit, so the Pass order must match their shifts:
        // kUpdate is 1, giving 2, the bit Component::Update sets. An override that also calls the
        // base body leaves the list too.
        if (c && (c->idlePasses_ & idle)) {
            slots[i] = nullptr;
            c->loopIndex_[pass] = -1;
            ++passes_[pass].free;
        }
    }
}

void FrameLoop::Register(Component* c) {
    c->looped_ = true;
    ++count_;
    // Which passes a component overrides shows only once they are called, so it starts in all of
    // them.
    for (int p = 0; p < kPassCount; ++p) {
        c->loopIndex_[p] = static_cast<int>(passes_[p].slots.size());
        passes_[p].slots.push_back(c);
    }
}

void FrameLoop::Unregister(Component* c) {
    if (!c->looped_) return;
    c->looped_ = false;
    --count_;
    for (int p = 0; p < kPassCount; ++p) {
        if (c->loopIndex_[p] < 0) continue;
        // Emptied, not erased: a pass may be walking this list, and the other components' indices
        // must stay right.
        passes_[p].slots[static_cast<std::size_t>(c->loopIndex_[p])] = nullptr;
        c->loopIndex_[p] = -1;
        ++passes_[p].free;
    }
}

void FrameLoop::QueueStart(Component* c) {
    pendingStart_.emplace_back(c);
}

void FrameLoop::QueueDestroy(Object* o, float delay) {
    // The -1 is below any game time, so the next flush takes it. A delay counts scaled time, so it
    // stands still while the time scale is 0.
    const double at = delay > 0 ? Engine::Current().Get<TimeState>().time + delay : -1.0;
    pendingDestroy_.push_back({Ref<Object>(o), at});
}

void FrameLoop::FlushDestroyed() {
    if (pendingDestroy_.empty()) return;
    const double now = Engine::Current().Get<TimeState>().time;
    std::vector<Pending> keep;
    // Destroying an object may queue more. Those land in the emptied member, are added after the
    // entries not yet due, and wait for the next flush.
    auto list = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& p : list) {
        if (!p.object) continue;
        if (p.at > now)
            keep.push_back(p);
        else
            DestroyImmediate(p.object.get());
    }
    for (auto& p : pendingDestroy_) keep.push_back(p);
    pendingDestroy_ = std::move(keep);
}

void FrameLoop::Compact() {
    for (int p = 0; p < kPassCount; ++p) {
        auto& list = passes_[p];
        // Compacts only with at least 64 gaps that make up a quarter of the list: of 400 slots, 64
        // gaps are left alone and 100 are closed.
        if (list.free < 64 || list.free * 4 < list.slots.size()) continue;
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.slots.size(); ++r) {
            if (!list.slots[r]) continue;
            list.slots[w] = list.slots[r];
            // Survivors keep their registration order, and each index must follow its move or
            // Unregister would empty another component's slot.
            list.slots[w]->loopIndex_[p] = static_cast<int>(w);
            ++w;
        }
        list.slots.resize(w);
        list.free = 0;
    }
}

}  // namespace engine
