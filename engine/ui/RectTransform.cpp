/*
 * Keeps the local position in step with the anchors, pivot, anchored position and size delta. The
 * size is not stored: rect() derives it from the parent's rectangle, so a size change has to reach
 * the descendants. Setters store a value and call Apply, which writes the position and can
 * continue into the children. OnTransformChanged works the other way, using `applied_` and
 * `appliedParent_` to recognise outside moves and reparenting.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->ReplaceTransform<RectTransform>();
    rt->Apply(true);
    return rt;
}

RectF RectTransform::ParentRect() const {
    auto* p = dynamic_cast<RectTransform*>(parent());
    // Without a rectangle parent the anchors span nothing, so the size is just the size delta.
    return p ? p->rect() : RectF{};
}

RectF RectTransform::rect() const {
    const RectF pr = ParentRect();
    const glm::vec2 size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Apply(bool childrenToo) {
    const RectF pr = ParentRect();
    const glm::vec2 aMin = pr.min() + pr.size() * anchorMin_;
    const glm::vec2 aMax = pr.min() + pr.size() * anchorMax_;
    const glm::vec2 pos = aMin + (aMax - aMin) * pivot_ + anchoredPosition_;
    appliedParent_ = parent();
    const glm::vec3 lp = localPosition();
    if (lp.x != pos.x || lp.y != pos.y) {
        applied_ = pos;
        // Keeps OnTransformChanged from taking this write for an outside move and adding it to the
        // anchored position again.
        applying_ = true;
        SetLocalPosition({pos.x, pos.y, lp.z});
        applying_ = false;
    }
    applied_ = pos;
    if (childrenToo) ApplyChildren();
}

void RectTransform::ApplyChildren() {
    if (!gameObject()) return;
    for (auto& c : gameObject()->children())
        if (auto* rt = dynamic_cast<RectTransform*>(c->transform())) rt->Apply(true);
}

void RectTransform::OnTransformChanged() {
    if (applying_) return;
    const glm::vec3 lp = localPosition();
    // If the last applied x was 10 and the local x is now 15, the anchored x grows by 5.
    const bool moved = lp.x != applied_.x || lp.y != applied_.y;
    if (moved) {
        // Someone set the local position (or a reparent kept the world pose): follow it.
        anchoredPosition_ += glm::vec2(lp.x, lp.y) - applied_;
        applied_ = {lp.x, lp.y};
        appliedParent_ = parent();
    } else if (appliedParent_ != parent()) {
        // Reparented keeping the local values: place it in the new parent's rectangle.
        Apply(true);
    }
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Apply(true);
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Apply(true);
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Apply(true);
}
void RectTransform::SetPivot(glm::vec2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    Apply(true);
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    // The parent check lets an unchanged value still be applied after reparenting.
    if (v == anchoredPosition_ && appliedParent_ == parent()) return;
    anchoredPosition_ = v;
    // Moving leaves the size alone, so the children's local positions remain valid.
    Apply(false);
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Apply(true);
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition_ - sizeDelta_ * pivot_;
}
glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

// Moves the lower-left corner and keeps the opposite one. With width 100, pivot 0.5 and anchored x
// 0, changing the offset from -50 to -30 gives width 80 and anchored x 10, so the right edge stays
// at 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 delta = v - offsetMin();
    sizeDelta_ -= delta;
    anchoredPosition_ += delta * (glm::vec2(1.0f) - pivot_);
    Apply(true);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 delta = v - offsetMax();
    sizeDelta_ += delta;
    anchoredPosition_ += delta * pivot_;
    Apply(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const RectF pr = ParentRect();
    // In a parent 400 wide with anchors 0 to 0.5, a size of 250 needs a delta of 50.
    const float delta = size - pr.size()[i] * (anchorMax_[i] - anchorMin_[i]);
    if (delta == sizeDelta_[i]) return;
    sizeDelta_[i] = delta;
    Apply(true);
}

void RectTransform::StretchToParent() {
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    anchoredPosition_ = glm::vec2(0.0f);
    sizeDelta_ = glm::vec2(0.0f);
    Apply(true);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const RectF r = rect();
    const glm::mat4& m = localToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 p) const {
    // Screen canvases live in the z = 0 plane of pixel space: invert the 2D part.
    const glm::mat4& m = localToWorldMatrix();
    const glm::mat2 a{glm::vec2(m[0]), glm::vec2(m[1])};
    const float det = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    // A transform flattened to zero scale has no inverse; the far-off point makes
    // ContainsScreenPoint fail.
    if (det == 0.0f) return glm::vec2(1e30f);
    return glm::inverse(a) * (p - glm::vec2(m[3]));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const {
    return rect().Contains(ScreenToLocal(p));
}

}  // namespace engine
