/*
 * Maps a pointer position to a value in a range and shows that value through the anchors of the
 * fill and handle. Pointer input becomes a 0..1 fraction, then a range value, and ends in Set,
 * which cleans and stores it, moves the visuals and raises the event. Direction matters only at
 * the two ends of this path, where reversed directions flip the fraction.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clean(float v) const {
    // std::clamp needs its lower bound first, so the limits are sorted here and a range given as
    // 10..0 still works.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers_ ? static_cast<float>(Mathf::RoundToInt(v)) : v;
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    // Cleans the stored value again under the new limits: a value of 5 becomes 3 in the range
    // 0..3, and listeners are told.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    const float c = Clean(v);
    const bool changed = c != value_;
    value_ = c;
    // Runs before the event, so listeners find the value and the visuals already up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(c);
}

float Slider::normalizedValue() const {
    return min_ == max_ ? 0.0f : Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(min_, max_, v));
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const float n = normalizedValue();
    if (auto* f = fill_.get()) {
        glm::vec2 aMin(0.0f), aMax(1.0f);
        if (reversed)
            aMin[axis] = 1.0f - n;
        else
            aMax[axis] = n;
        f->SetAnchors(aMin, aMax);
    }
    if (auto* h = handle_.get()) {
        glm::vec2 aMin = h->anchorMin(), aMax = h->anchorMax();
        // Both anchors meet at one point along the slider, while those across it keep what the
        // layout gave them. At n = 0.25 a reversed handle sits at 0.75.
        aMin[axis] = aMax[axis] = reversed ? 1.0f - n : n;
        h->SetAnchors(aMin, aMax);
    }
}

void Slider::FromPointer(const PointerEventData& e) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    const int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const RectF r = rt->rect();
    const glm::vec2 local = rt->ScreenToLocal(e.position);
    const float size = r.size()[axis];
    // A rectangle without length has no fraction to compute, and this also avoids a division by
    // zero.
    if (size <= 0) return;
    float n = std::clamp((local[axis] - r.min()[axis]) / size, 0.0f, 1.0f);
    if (reversed) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e);
}

}  // namespace engine
