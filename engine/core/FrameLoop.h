#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Object;

/// Where the last frame's time went, in milliseconds of wall time.
struct FrameStats {
    double frameMs = 0;
    /// In the begin-frame hooks (input, the interface's layout and pointer events).
    double beginMs = 0;
    /// Scene loads and the Start calls of new components.
    double loadMs = 0;
    /// In the fixed-step hooks (the physics step and its callbacks).
    double fixedStepMs = 0;
    /// Update, routines and LateUpdate.
    double updateMs = 0;
    /// In the render hooks (3D cameras and the interface).
    double renderMs = 0;
    /// The interface's share of beginMs and renderMs (layout, events, batching, drawing).
    double uiMs = 0;
};

/// The steady clock in nanoseconds, for frame timings.
std::uint64_t NowNs();

/// Runs one frame in the engine's fixed order: input hooks; time; scene loads; Start of new
/// components; fixed steps (FixedUpdate, physics, callbacks); Update; routines; LateUpdate;
/// render hooks; end-of-frame routines; deferred destruction; end hooks.
class FrameLoop {
public:
    void Step();

    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(Object* o, float delay);
    /// Runs the deferred destruction now (tests and tools).
    void FlushDestroyed();
    std::size_t componentCount() const { return count_; }
    const FrameStats& lastFrame() const { return stats_; }
    /// The frame being run: a subsystem adds its own share (the interface its uiMs).
    FrameStats& currentFrame() { return current_; }

private:
    void AdvanceTime();
    void RunStarts();
    /// The per-frame passes; a component leaves a pass's list the first time it turns out not
    /// to override that pass (most components have nothing to do every frame).
    enum Pass { kFixedUpdate, kUpdate, kLateUpdate, kPassCount };
    void ForEachLive(Pass pass, void (Component::*method)());
    void Compact();

    struct Pending {
        Ref<Object> object;
        double at;
    };
    struct PassList {
        std::vector<Component*> slots;  // in registration order; nullptr where one left
        std::size_t free = 0;
    };
    PassList passes_[kPassCount];
    std::size_t count_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Pending> pendingDestroy_;
    FrameStats stats_;
    FrameStats current_;
};

}  // namespace engine
