/*
 * Sorts pointer events into long presses and swipes by comparing unscaled times and drag
 * displacement. The handlers record when and where a press or drag began; Update polls for the
 * long press, while OnDrag tests for a swipe on each drag event. The two share flags: a long press
 * marks the drag as consumed, which makes OnDrag return early until a drag begins or ends.
 */
#include "game/gameplay/GestureRecogniser.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"

namespace game {

void GestureRecogniser::Update() {
    if (_isPointerDown && !_eventWasPush && !_eventWasDrag &&
        engine::Time::unscaledTime() - _timeDragStarted > kLongPressTime) {
        _eventWasPush = true;
        _dragConsumed = true;
        onPointerDown.Invoke();
    }
}

void GestureRecogniser::OnPointerDown(engine::PointerEventData& /*e*/) {
    _timeDragStarted = engine::Time::unscaledTime();
    _isPointerDown = true;
}

void GestureRecogniser::OnPointerUp(engine::PointerEventData& /*e*/) {
    _isPointerDown = false;
    _eventWasPush = false;
    onPointerUp.Invoke();
}

void GestureRecogniser::OnPointerClick(engine::PointerEventData& /*e*/) {
    onClick.Invoke();
}

void GestureRecogniser::OnBeginDrag(engine::PointerEventData& e) {
    _eventWasDrag = false;
    _timeDragStarted = engine::Time::unscaledTime();
    _positionoDragStarted = e.position;
    _dragConsumed = false;
    onBeginDrag.Invoke();
}

void GestureRecogniser::OnDrag(engine::PointerEventData& e) {
    _eventWasDrag = true;
    if (_dragConsumed || engine::Time::unscaledTime() - _timeDragStarted > timeThreshold) return;
    const glm::vec2 d = e.position - _positionoDragStarted;
    // The larger axis decides: a displacement of (30, -12) is tested as horizontal only, and a tie
    // such as (5, 5) goes to the vertical branch.
    if (std::abs(d.x) > std::abs(d.y)) {
        if (std::abs(d.x) < distanceThreshold || d.x == 0) return;
        if (d.x < 0)
            onSwipeRight.Invoke();
        else
            onSwipeLeft.Invoke();
    } else {
        if (std::abs(d.y) < distanceThreshold || d.y == 0) return;
        if (d.y < 0)
            onSwipeUp.Invoke();
        else
            onSwipeDown.Invoke();
    }
}

void GestureRecogniser::OnEndDrag(engine::PointerEventData& /*e*/) {
    onEndDrag.Invoke();
    _dragConsumed = false;
}

}  // namespace game
