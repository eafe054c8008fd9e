/*
 * Drives coroutines frame by frame: Start takes over a routine's frame and runs it to its first
 * wait, and Run later resumes the tasks whose wait is over. While a task runs, tlCurrent points to
 * it, so an awaiter can record in that task what it waits for and which innermost frame to resume.
 * Stopping a task that is running only sets a flag, and its frames are destroyed once control is
 * back in Resume. Run drops ended tasks from the list after its pass.
 */
#include "engine/core/RoutineScheduler.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
thread_local RoutineTask* tlCurrent = nullptr;

RoutineTask& Suspending(std::coroutine_handle<> h, WaitKind kind) {
    assert(tlCurrent && "co_await of a wait outside a started routine: start it with StartCoroutine");
    tlCurrent->leaf = h;
    tlCurrent->wait = kind;
    // Ready compares later frames with this one, so a timed wait set in frame 10 cannot end before
    // frame 11, even with zero seconds.
    tlCurrent->setFrame = Time::frameCount();
    return *tlCurrent;
}
}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A nested routine hands control straight back to the one awaiting it. Only a routine without
    // a parent, the root, ends the whole task.
    if (auto parent = h.promise().parent) return parent;
    if (tlCurrent) tlCurrent->finished = true;
    return std::noop_coroutine();
}

bool Coroutine::running() const {
    return task_ && !task_->finished && !task_->stopped;
}

void Coroutine::await_suspend(std::coroutine_handle<> h) {
    Suspending(h, WaitKind::Task).awaited = task_;
}

void NextFrame::await_suspend(std::coroutine_handle<> h) {
    Suspending(h, WaitKind::NextFrame);
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) {
    Suspending(h, WaitKind::Seconds).target = Time::time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) {
    Suspending(h, WaitKind::SecondsRealtime).target = Time::unscaledTime() + seconds;
}

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<> h) {
    Suspending(h, WaitKind::EndOfFrame);
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) {
    Suspending(h, WaitKind::Until).until = predicate;
}

RoutineTask::~RoutineTask() {
    DestroyFrames();
}

void RoutineTask::DestroyFrames() {
    if (root) {
        auto r = root;
        // Cleared before the destroy call, so a destructor in the frame that leads back here finds
        // no root and cannot destroy it twice.
        root = {};
        r.destroy();
    }
    until = nullptr;
    awaited.reset();
}

RoutineTask* RoutineScheduler::current() {
    return tlCurrent;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_) {
        t->stopped = true;
        if (!t->running) t->DestroyFrames();
    }
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    auto task = std::make_shared<RoutineTask>();
    task->root = routine.release();
    if (!task->root) return {};
    task->leaf = task->root;
    task->owner = Ref<Component>(owner);
    // Listed before its first step, so a StopAll called from within that step already finds it.
    tasks_.push_back(task);
    Resume(task);
    return Coroutine(task);
}

void RoutineScheduler::Stop(const Coroutine& c) {
    auto& t = c.task();
    if (!t || t->finished || t->stopped) return;
    t->stopped = true;
    // A routine that stops itself is still executing in its frame, so the frame must survive until
    // Resume regains control and destroys it.
    if (!t->running) t->DestroyFrames();
}

void RoutineScheduler::StopAll(const Component* owner) {
    // Destroying a frame runs destructors that may start routines and grow the list, so this walks
    // by index and holds its own pointer to the task.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        auto t = tasks_[i];
        if (t->stopped || t->finished) continue;
        // Tasks whose owner is gone are stopped too, whichever component was passed.
        if (t->owner.get() == owner || !t->owner) Stop(Coroutine(t));
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineTask>& task) {
    if (task->stopped || task->finished || !task->root) return;
    // A running routine may start another, which nests Resume calls; the outer task must be
    // current again afterwards.
    RoutineTask* previous = tlCurrent;
    tlCurrent = task.get();
    task->running = true;
    task->wait = WaitKind::None;
    task->leaf.resume();
    task->running = false;
    tlCurrent = previous;
    std::exception_ptr error;
    if (task->root && task->root.done()) {
        task->finished = true;
        // Copied out because DestroyFrames frees the promise holding it. The rethrow comes last,
        // when the task is already cleaned up.
        error = task->root.promise().error;
    }
    if (task->finished || task->stopped) task->DestroyFrames();
    if (error) std::rethrow_exception(error);
}

bool RoutineScheduler::Ready(const RoutineTask& t, bool endOfFrame) const {
    if (t.wait == WaitKind::EndOfFrame) return endOfFrame;
    if (endOfFrame) return false;
    const int frame = Time::frameCount();
    switch (t.wait) {
        case WaitKind::NextFrame:
            return frame > t.setFrame;
        case WaitKind::Seconds:
            // The slack keeps rounding from costing an extra frame: a target of 2.0 is already met
            // at 1.9999995.
            return frame > t.setFrame && Time::time() >= t.target - 1e-6;
        case WaitKind::SecondsRealtime:
            return frame > t.setFrame && Time::unscaledTime() >= t.target - 1e-6;
        case WaitKind::Until:
            return frame > t.setFrame && t.until && t.until();
        case WaitKind::Task:
            // There is no frame check here, so a waiter listed after the awaited task can go on in
            // the same pass in which that task ends.
            return !t.awaited || t.awaited->finished || t.awaited->stopped;
        default:
            return false;
    }
}

void RoutineScheduler::Run(bool endOfFrame) {
    // Tasks started during this pass lie beyond n. They have already run to their first wait and
    // are first checked in the next pass.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n && i < tasks_.size(); ++i) {
        auto task = tasks_[i];
        if (task->finished || task->stopped) continue;
        Component* owner = task->owner.get();
        // Deactivating the object ends its routines for good; they do not continue when it becomes
        // active again.
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            Stop(Coroutine(task));
            continue;
        }
        if (Ready(*task, endOfFrame)) Resume(task);
    }
    std::erase_if(tasks_, [](const auto& t) { return t->finished || t->stopped; });
}

}  // namespace engine
