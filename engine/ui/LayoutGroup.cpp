/*
 * Gives layout groups their shared geometry: which children take part, where aligned content
 * starts, and how a distance from the left or top edge becomes anchors, size and anchored
 * position.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (auto& c : gameObject()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(c->transform());
        if (rt && LayoutUtility::TakesPartInLayout(c.get())) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) const {
    auto* rt = rectTransform();
    const float withPadding = required + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = rt ? rt->rect().size()[axis] : 0.0f;
    // Negative when the content is too large; centred content then overflows on both sides.
    const float surplus = available - withPadding;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    glm::vec2 aMin = child->anchorMin(), aMax = child->anchorMax();
    // Left edge for x, top edge for y.
    aMin[axis] = aMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child->SetAnchors(aMin, aMax);
    glm::vec2 sd = child->sizeDelta();
    sd[axis] = size;
    child->SetSizeDelta(sd);
    glm::vec2 ap = child->anchoredPosition();
    const float piv = child->pivot()[axis];
    // Anchored y grows upwards while `pos` counts down from the top. With pos 10, size 40 and
    // pivot 0.5, the pivot lands at -30.
    ap[axis] = axis == 0 ? pos + size * piv : -pos - size * (1.0f - piv);
    child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    // The size is read before the anchors are collapsed, since a stretched child's size depends on
    // them.
    SetChildAlongAxis(child, axis, pos, child->rect().size()[axis]);
}

}  // namespace engine
