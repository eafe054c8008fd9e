#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

/// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until, Task };

/// One started routine: its root frame, the innermost frame to resume, and its wait.
struct RoutineTask {
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    Ref<Component> owner;
    WaitKind wait = WaitKind::None;
    int setFrame = 0;
    double target = 0;
    std::function<bool()> until;
    std::shared_ptr<RoutineTask> awaited;
    bool running = false;
    bool finished = false;
    bool stopped = false;

    ~RoutineTask();
    void DestroyFrames();
};

/// Runs the routines of an engine. Lives in the Engine as a service.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    /// Starts a routine owned by `owner` and runs it to its first suspension.
    Coroutine Start(Component* owner, Routine routine);
    void Stop(const Coroutine& c);
    void StopAll(const Component* owner);
    /// Resumes every routine whose wait is over (end-of-frame ones only when `endOfFrame`).
    void Run(bool endOfFrame);
    std::size_t count() const { return tasks_.size(); }

    /// The task being resumed right now (set while a routine runs).
    static RoutineTask* current();

private:
    void Resume(const std::shared_ptr<RoutineTask>& task);
    bool Ready(const RoutineTask& t, bool endOfFrame) const;
    std::vector<std::shared_ptr<RoutineTask>> tasks_;
};

}  // namespace engine
