/*
 * Turns polled mouse and touch state into handler calls on interface objects. `Process` runs
 * `ProcessPointer` for each finger, or for the mouse when there are no touches, and that leads to
 * `Press`, `Move` and `Release`. These keep their progress in the `pointers_` entry of the finger
 * id (-1 for the mouse), which carries a press from one frame to the next. Handlers may switch the
 * system off in the middle of this, so `enabled_` is read again after they run.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Calls `method` on every enabled component of `go` implementing T.
template <class T, class M>
bool Execute(GameObject* go, M method, PointerEventData& e) {
    if (!go) return false;
    bool any = false;
    Ref<GameObject> keep(go);
    // The matching components are gathered first because a handler may add or remove components,
    // which would upset a loop over the live list.
    std::vector<Ref<Component>> list;
    for (auto& c : go->components())
        if (dynamic_cast<T*>(c.get())) list.emplace_back(c.get());
    for (auto& r : list) {
        Component* c = r.get();
        // Checked just before the call, since an earlier handler in this loop may have destroyed
        // or disabled this component.
        if (!c || !c->isActiveAndEnabled()) continue;
        (dynamic_cast<T*>(c)->*method)(e);
        any = true;
        // The object itself went away in the handler, so its remaining components get no call.
        if (!keep) break;
    }
    return any;
}

// The handler up the hierarchy from `go`; the object that handled it, or nullptr.
template <class T, class M>
GameObject* ExecuteHierarchy(GameObject* go, M method, PointerEventData& e) {
    GameObject* h = EventSystem::GetEventHandler<T>(go);
    if (h) Execute<T>(h, method, e);
    return h;
}

}  // namespace

EventSystem& EventSystem::current() {
    return Engine::Current().Get<EventSystem>();
}

void EventSystem::SetEnabled(bool on) {
    if (on == enabled_) return;
    // Set before the releases so that handlers, and a `ProcessPointer` further up the call stack,
    // already see the system as off.
    enabled_ = on;
    if (!on) {
        for (auto& [id, p] : pointers_)
            if (p.pressed) Release(p, false);
        // Forgotten at the next Process, not now: a handler that a release is still serving may
        // be the caller.
        forgetPointers_ = true;
    }
}

GameObject* EventSystem::RaycastTop(glm::vec2 pt) const {
    auto* ui = UISystem::Find();
    if (!ui) return nullptr;
    auto targets = ui->CollectTargets();
    // Scanned from the back, so the last target in the list that is hit wins. The clip is min x,
    // min y, max x, max y, with its edges counted as inside.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        const glm::vec4& c = it->clip;
        if (pt.x < c.x || pt.y < c.y || pt.x > c.z || pt.y > c.w) continue;
        if (it->graphic->raycastTarget() && it->graphic->Raycast(pt)) return it->graphic->gameObject();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId == -1) return RaycastTop(Input::mousePosition()) != nullptr;
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return RaycastTop(t.position) != nullptr;
    return false;
}

void EventSystem::Press(PointerEventData& p) {
    GameObject* hit = RaycastTop(p.position);
    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.pressPosition = p.position;
    p.delta = glm::vec2(0.0f);
    p.rawPointerPress = hit;
    p.pointerCurrentRaycast = hit;
    // The handler runs before `pointerPress`, `clickCount` and `clickTime` are updated, so in
    // `OnPointerDown` they still describe the previous press.
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, &IPointerDownHandler::OnPointerDown, p);
    // Without a down handler the nearest click handler becomes the pressed object; otherwise a
    // component that only implements click could never match in `Release`.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    const float now = Time::unscaledTime();
    // The interval runs from press to press. Mouse presses on one object at 1.0, 1.2 and 1.6 s
    // count 1, 2 and then 1 again, as the last gap is 0.4 s.
    if (press && press == p.pointerPress.get() && now - p.clickTime < 0.3f)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = press;
    p.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (p.pointerDrag)
        Execute<IInitializePotentialDragHandler>(
            p.pointerDrag.get(), &IInitializePotentialDragHandler::OnInitializePotentialDrag, p);
}

void EventSystem::Move(PointerEventData& p, glm::vec2 position) {
    p.delta = position - p.position;
    p.position = position;
    if (!p.pressed) return;
    const glm::vec2 moved = p.position - p.pressPosition;
    // Compares squared lengths. With the default threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100 and just starts the drag.
    if (!p.dragging && glm::dot(moved, moved) >= dragThreshold_ * dragThreshold_) {
        // Past the threshold the press is a drag, not a click.
        p.eligibleForClick = false;
        if (p.pointerDrag) {
            Execute<IBeginDragHandler>(p.pointerDrag.get(), &IBeginDragHandler::OnBeginDrag, p);
            p.dragging = true;
            // When a button inside a draggable list is pressed and then dragged, the button gets
            // its pointer up now. Clearing `pointerPress` keeps `Release` from sending it a second
            // one.
            if (p.pointerPress && p.pointerPress != p.pointerDrag) {
                Execute<IPointerUpHandler>(p.pointerPress.get(), &IPointerUpHandler::OnPointerUp, p);
                p.pointerPress.reset();
            }
        }
    }
    // Also reached in the call that began the drag, so `OnDrag` can directly follow `OnBeginDrag`.
    // A pointer that rests sends nothing.
    if (p.dragging && p.delta != glm::vec2(0.0f) && p.pointerDrag)
        Execute<IDragHandler>(p.pointerDrag.get(), &IDragHandler::OnDrag, p);
}

void EventSystem::Release(PointerEventData& p, bool allowClick) {
    GameObject* hit = allowClick ? RaycastTop(p.position) : nullptr;
    p.pointerCurrentRaycast = hit;
    // Released before the handlers run, so one that switches the system off lets go of nothing twice.
    p.pressed = false;
    // The order is up, click, end drag. `dragging` and `pointerDrag` are cleared only afterwards,
    // so handlers can still read them.
    if (p.pointerPress) Execute<IPointerUpHandler>(p.pointerPress.get(), &IPointerUpHandler::OnPointerUp, p);
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
    // A click needs the pointer to be let go over the same click handler that took the press,
    // without having passed the drag threshold.
    if (allowClick && p.eligibleForClick && p.pointerPress && p.pointerPress.get() == clickHandler)
        Execute<IPointerClickHandler>(clickHandler, &IPointerClickHandler::OnPointerClick, p);
    if (p.dragging && p.pointerDrag)
        Execute<IEndDragHandler>(p.pointerDrag.get(), &IEndDragHandler::OnEndDrag, p);
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerDrag.reset();
    p.rawPointerPress.reset();
    // pointerPress is kept (as the last pressed object) for counting double clicks.
}

void EventSystem::ProcessPointer(int id, glm::vec2 position, bool down, bool held, bool up) {
    auto [it, fresh] = pointers_.try_emplace(id);
    PointerEventData& p = it->second;
    // A new entry starts at the current position; otherwise its first delta would be measured from
    // wherever a default entry lies.
    if (fresh) {
        p.pointerId = id;
        p.position = position;
    }
    if (down && !p.pressed) {
        p.delta = position - p.position;
        p.position = position;
        Press(p);
    } else {
        Move(p, position);
    }
    // `SetEnabled` has already released this press, so going on could only repeat work.
    if (!enabled_) return;  // a handler switched the input off
    // `!held` also ends a press whose up event was never seen. A down and up in one frame run
    // `Press` and `Release` in this same call.
    if ((up || !held) && p.pressed) Release(p, true);
}

void EventSystem::Process() {
    if (!enabled_) return;
    // Reached only once the system is enabled again, so presses from before the switch-off do not
    // carry over.
    if (forgetPointers_) {
        pointers_.clear();
        forgetPointers_ = false;
    }
    const auto& touches = Input::touches();
    // Fingers that vanished without an end (an input reset) let go without a click.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const int id = it->first;
        const bool present = id >= 0 && std::any_of(touches.begin(), touches.end(),
                                                    [&](const Touch& t) { return t.fingerId == id; });
        // The mouse entry has a negative id and is kept, which lets its click count last between
        // presses.
        if (id >= 0 && !present) {
            if (it->second.pressed) Release(it->second, false);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    if (!touches.empty()) {
        for (const Touch t : touches) {
            // A handler for an earlier finger may have switched the system off; the other fingers
            // were released there.
            if (!enabled_) return;
            auto found = pointers_.find(t.fingerId);
            const bool pressedBefore = found != pointers_.end() && found->second.pressed;
            if (t.phase == TouchPhase::Canceled) {
                if (pressedBefore) Release(found->second, false);
                pointers_.erase(t.fingerId);
                continue;
            }
            const bool ended = t.phase == TouchPhase::Ended;
            // A finger seen for the first time presses, even when it already lifted this frame.
            ProcessPointer(t.fingerId, t.position, !pressedBefore, !ended, ended);
            if (ended) pointers_.erase(t.fingerId);
        }
        return;
    }
    ProcessPointer(-1, Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                   Input::GetMouseButtonUp(0));
}

}  // namespace engine
