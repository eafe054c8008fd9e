/*
 * Follows the Toggle's value with the knob: enabling places it directly, while a later change
 * slides it in a coroutine. OnValueChanged keeps one slide at a time through _movePinCo.
 */
#include "game/ui/TogglePin.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace game {

void TogglePin::Awake() {
    _toggle = GetComponent<engine::Toggle>();
}

void TogglePin::OnEnable() {
    auto* t = _toggle.get();
    if (!t) return;
    t->onValueChanged.AddListener(this, &TogglePin::OnValueChanged);
    if (auto* p = pin.get()) p->SetAnchoredPosition({t->isOn() ? fromX : toX, p->anchoredPosition().y});
}

void TogglePin::OnDisable() {
    if (auto* t = _toggle.get()) t->onValueChanged.RemoveListener(this, &TogglePin::OnValueChanged);
}

void TogglePin::OnValueChanged(bool value) {
    auto* p = pin.get();
    if (!p) return;
    const float x = value ? fromX : toX;
    // The old slide must stop first, or two coroutines would write the position in turn. The new
    // one starts from wherever the knob is now.
    if (_movePinCo) StopCoroutine(_movePinCo);
    _movePinCo = {};
    _movePinCo = StartCoroutine(movePinToCo(speed, {x, p->anchoredPosition().y}));
}

engine::Routine TogglePin::movePinToCo(float moveSpeed, glm::vec2 to) {
    auto* p = pin.get();
    if (!p) co_return;
    const glm::vec2 p0 = p->anchoredPosition();
    // At speed 200 a move from 0 to 50 takes 0.25 s; a speed of 0 or less gives no duration, so
    // the knob jumps.
    const float T = moveSpeed > 0 ? std::abs(to.x - p0.x) / moveSpeed : 0.0f;
    float f = 0;
    while (f < T) {
        const float k = engine::Mathf::SmoothStep(0.0f, 1.0f, engine::Mathf::Clamp01(f / T));
        if (auto* q = pin.get()) q->SetAnchoredPosition(p0 + (to - p0) * k);
        co_await engine::NextFrame{};
        f += engine::Time::deltaTime();
    }
    if (auto* q = pin.get()) q->SetAnchoredPosition(to);
    _movePinCo = {};
}

}  // namespace game
