#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"

namespace game {

/// A full-screen pointer receiver that turns drags into swipes, long presses and clicks.
/// All times are unscaled seconds.
class GestureRecogniser : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerClickHandler,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
public:
    using Callback = engine::Event<>;
    using ValueCallback = engine::Event<float>;
    /// Time after a long press fires.
    static constexpr float kLongPressTime = 0.25f;

    /// A swipe must happen this soon after the drag starts.
    float timeThreshold = 0.1f;
    /// Least displacement along the main axis for a swipe, pixels.
    float distanceThreshold = 0.1f;
    Callback onSwipeLeft, onSwipeRight, onSwipeUp, onSwipeDown;
    ValueCallback onMoveLeft, onMoveRight, onMoveUp, onMoveDown;
    Callback onBeginDrag, onEndDrag, onClick, onPointerDown, onPointerUp;

    void SwipeLeft() { onSwipeLeft.Invoke(); }
    void SwipeRight() { onSwipeRight.Invoke(); }
    void SwipeUp() { onSwipeUp.Invoke(); }
    void SwipeDown() { onSwipeDown.Invoke(); }
    void MoveLeft(float d) { onMoveLeft.Invoke(d); }
    void MoveRight(float d) { onMoveRight.Invoke(d); }
    void MoveUp(float d) { onMoveUp.Invoke(d); }
    void MoveDown(float d) { onMoveDown.Invoke(d); }

    void Update() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    float _timeDragStarted = 0;
    glm::vec2 _positionoDragStarted{0.0f};
    bool _dragConsumed = false;
    bool _eventWasDrag = false;
    bool _eventWasPush = false;
    bool _isPointerDown = false;
};

}  // namespace game
