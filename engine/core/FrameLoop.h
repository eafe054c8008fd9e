#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Object;

/// Where the last frame's time went, in milliseconds of wall time.
struct FrameStats {
    double frameMs = 0;
    /// In the fixed-step hooks (the physics step and its callbacks).
    double fixedStepMs = 0;
    /// In the render hooks (3D cameras and the interface).
    double renderMs = 0;
};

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
    std::size_t componentCount() const { return components_.size() - free_; }
    const FrameStats& lastFrame() const { return stats_; }

private:
    void AdvanceTime();
    void RunStarts();
    void ForEachLive(void (Component::*method)());
    void Compact();

    struct Pending {
        Ref<Object> object;
        double at;
    };
    std::vector<Component*> components_;
    std::size_t free_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Pending> pendingDestroy_;
    FrameStats stats_;
};

}  // namespace engine
