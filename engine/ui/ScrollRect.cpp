/*
 * Scrolls content inside a viewport by changing its anchored position. Drag handlers place the
 * content from the pointer, and LateUpdate measures the drag velocity and later runs the page
 * snap, spring or inertia. Moves go through SetContentPosition, which respects locked axes and
 * reports changes, while BoundsOffset tells how far content has left its limits. Dragging comes
 * before snapping, and snapping before free movement.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Resistance grows with the pull and the result stays below the view size. In a view of 200,
// pulling 100 too far shows about 43.
float RubberDelta(float overStretching, float viewSize) {
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (auto* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

// Uses the viewport's space, which stays still while the content moves.
glm::vec2 ScrollRect::LocalPointer(const PointerEventData& e) const {
    auto* v = View();
    return v ? v->ScreenToLocal(e.position) : e.position;
}

// Content bounds in the viewport's local units (content is assumed unrotated, unscaled).
glm::vec2 ScrollRect::BoundsOffset(glm::vec2 delta) const {
    auto* c = content.get();
    auto* v = View();
    if (!c || !v || movementType == MovementType::Unrestricted) return glm::vec2(0.0f);
    const RectF vr = v->rect();
    const glm::vec3 cp = v->InverseTransformPoint(c->position());
    const RectF cr = c->rect();
    glm::vec2 cMin = glm::vec2(cp) + cr.min() + delta, cMax = glm::vec2(cp) + cr.max() + delta;
    glm::vec2 offset(0.0f);
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        const float vMin = vr.min()[a], vMax = vr.max()[a];
        const float cSize = cMax[a] - cMin[a], vSize = vMax - vMin;
        if (cSize < vSize) {
            // Small content stays at the start (left, or top).
            offset[a] = a == 0 ? vMin - cMin[a] : vMax - cMax[a];
        } else if (cMin[a] > vMin) {
            offset[a] = vMin - cMin[a];
        } else if (cMax[a] < vMax) {
            offset[a] = vMax - cMax[a];
        }
    }
    return offset;
}

// Listeners are called only after a real change, and then see the new position.
void ScrollRect::SetContentPosition(glm::vec2 p) {
    auto* c = content.get();
    if (!c) return;
    glm::vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p == cur) return;
    c->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

// 0 means the left or bottom edges meet, 1 the right or top ones. Content 300 wide in a view of
// 100 with its left edge 50 outside gives 50 / 200 = 0.25.
glm::vec2 ScrollRect::normalizedPosition() const {
    auto* c = content.get();
    auto* v = View();
    if (!c || !v) return glm::vec2(0.0f);
    const RectF vr = v->rect();
    const glm::vec3 cp = v->InverseTransformPoint(c->position());
    const RectF cr = c->rect();
    glm::vec2 out(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float cMin = cp[a] + cr.min()[a];
        const float range = cr.size()[a] - vr.size()[a];
        out[a] = range <= 0 ? 0.0f : (vr.min()[a] - cMin) / range;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
    auto* c = content.get();
    auto* v = View();
    if (!c || !v) return;
    const glm::vec2 cur = normalizedPosition();
    const RectF vr = v->rect(), cr = c->rect();
    glm::vec2 p = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        const float range = cr.size()[a] - vr.size()[a];
        // Showing more of the right or top means moving the content the opposite way. Going from
        // 0.25 to 0.75 over a range of 200 moves it by -100.
        if (range > 0) p[a] -= (n[a] - cur[a]) * range;
    }
    SetContentPosition(p);
}

float ScrollRect::PageWidth() const {
    auto* v = View();
    return v ? v->rect().width : 0.0f;
}

int ScrollRect::pageCount() const {
    auto* c = content.get();
    const float w = PageWidth();
    if (!c || w <= 0) return 1;
    // Rounds to the nearest whole page: 950 / 300 gives 3. The minimum of 1 also keeps the clamp
    // in GoToPage valid.
    return std::max(1, static_cast<int>(std::lround(c->rect().width / w)));
}

float ScrollRect::PageX(int i) const {
    auto* c = content.get();
    auto* v = View();
    if (!c || !v) return 0;
    // Where page 0 sits: the content's left edge on the viewport's left edge.
    const RectF vr = v->rect();
    const glm::vec3 cp = v->InverseTransformPoint(c->position());
    const float leftNow = cp.x + c->rect().x;
    // The anchored position and the left edge move together, so the result does not depend on the
    // current scroll.
    const float x0 = c->anchoredPosition().x + (vr.x - leftNow);
    return x0 - i * PageWidth();
}

void ScrollRect::GoToPage(int page, bool animate) {
    page = std::clamp(page, 0, pageCount() - 1);
    const bool changed = page != page_;
    // The page changes at once, so listeners hear of it before the snap animation has arrived.
    page_ = page;
    auto* c = content.get();
    if (!c) return;
    const float target = PageX(page);
    velocity_ = glm::vec2(0.0f);
    if (animate && snapTime > 0) {
        snapping_ = true;
        snapFrom_ = c->anchoredPosition().x;
        snapTo_ = target;
        snapElapsed_ = 0;
    } else {
        snapping_ = false;
        SetContentPosition({target, c->anchoredPosition().y});
    }
    if (changed) onPageChanged.Invoke(page_);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    snapping_ = false;
    // From the press point, so the content keeps up with the finger across the threshold.
    auto* v = View();
    pointerStart_ = v ? v->ScreenToLocal(e.pressPosition) : e.pressPosition;
    contentStart_ = content->anchoredPosition();
    prevPosition_ = contentStart_;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    // Measured from the start of the drag, so limits or resistance applied in earlier frames do
    // not build up.
    glm::vec2 pos = contentStart_ + (LocalPointer(e) - pointerStart_);
    const glm::vec2 off = BoundsOffset(pos - content->anchoredPosition());
    // First puts the content at its limit; elastic movement then gives back a reduced part of the
    // overshoot.
    pos += off;
    if (movementType == MovementType::Elastic) {
        auto* v = View();
        const glm::vec2 vs = v ? v->rect().size() : glm::vec2(1.0f);
        for (int a = 0; a < 2; ++a)
            if (off[a] != 0) pos[a] -= RubberDelta(off[a], vs[a]);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    if (!pageSnap || !content) return;
    const float w = PageWidth();
    if (w <= 0) return;
    const float x = content->anchoredPosition().x;
    // With page 0 at x 0 and pages 300 wide, x -430 gives 1.43 and so page 1.
    int nearest = static_cast<int>(std::lround((PageX(0) - x) / w));
    // A fast flick to the left turns at least one page even if the drag was short. GoToPage clamps
    // a step past either end.
    if (velocity_.x < -flickSpeed)
        nearest = std::max(nearest, page_ + 1);
    else if (velocity_.x > flickSpeed)
        nearest = std::min(nearest, page_ - 1);
    GoToPage(nearest, true);
}

void ScrollRect::LateUpdate() {
    auto* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    glm::vec2 pos = c->anchoredPosition();
    if (dragging_) {
        const glm::vec2 v = (pos - prevPosition_) / dt;
        // Blends in the newest frame to smooth uneven movement: at dt 0.02 it counts for 0.2.
        velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10.0f);
        prevPosition_ = pos;
        return;
    }
    if (snapping_) {
        snapElapsed_ += dt;
        const float t = std::clamp(snapElapsed_ / snapTime, 0.0f, 1.0f);
        // Starts fast and slows down: half the time covers 0.875 of the way.
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        SetContentPosition({snapFrom_ + (snapTo_ - snapFrom_) * eased, pos.y});
        if (t >= 1) snapping_ = false;
        prevPosition_ = c->anchoredPosition();
        return;
    }
    const glm::vec2 off = BoundsOffset(glm::vec2(0.0f));
    for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::Elastic && off[a] != 0) {
            // Spring back over about `elasticity` seconds.
            const float k = std::min(1.0f, dt / std::max(elasticity, 1e-3f));
            pos[a] += off[a] * k;
            // Covers the rest of the last half unit at once, as the proportional steps alone would
            // keep shrinking.
            if (std::abs(off[a]) < 0.5f) pos[a] += off[a] * (1 - k);
            velocity_[a] = 0;
        } else if (inertia) {
            // The power makes the decay independent of frame rate: a rate of 0.1 leaves a tenth of
            // the speed after one second.
            velocity_[a] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
            pos[a] += velocity_[a] * dt;
        } else {
            velocity_[a] = 0;
        }
    }
    // Checks the new position before it is written, so inertia cannot show content past its
    // limits.
    if (movementType == MovementType::Clamped) pos += BoundsOffset(pos - c->anchoredPosition());
    SetContentPosition(pos);
    prevPosition_ = c->anchoredPosition();
}

}  // namespace engine
