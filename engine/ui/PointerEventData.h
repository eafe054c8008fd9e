#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

/// One pointer (the mouse, or a finger) as the event system tracks it.
struct PointerEventData {
    /// -1 for the mouse, the finger id for touches.
    int pointerId = -1;
    /// Screen pixels, bottom-left origin.
    glm::vec2 position{0.0f};
    /// Movement since the last frame, in pixels.
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    /// The object that got the pointer-down (or would get the click).
    Ref<GameObject> pointerPress;
    /// What the ray hit when the pointer went down.
    Ref<GameObject> rawPointerPress;
    /// The object that gets the drag events.
    Ref<GameObject> pointerDrag;
    /// What the ray hits now.
    Ref<GameObject> pointerCurrentRaycast;
    bool pressed = false;
    bool dragging = false;
    /// Cleared once the pointer has moved past the drag threshold.
    bool eligibleForClick = false;
    /// Consecutive clicks (double taps).
    int clickCount = 0;
    float clickTime = -1000.0f;
};

}  // namespace engine
