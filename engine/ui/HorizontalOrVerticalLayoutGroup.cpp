/*
 * Sizes and places children along one axis at a time. Sizes supplies each child's minimum,
 * preferred and flexible sizes, and Calc combines them into the group's own totals, which parent
 * layouts also read. SetAlongAxis then uses both to share out the space: along the stacking axis
 * children divide it, and across it each child is fitted on its own.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// An uncontrolled child reports its current size as both minimum and preferred, so it is never
// squeezed. Force expand still gives it a flexible share of at least 1, which widens its slot but
// not the child.
HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::Sizes(RectTransform* child,
                                                                                   int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    ChildSizes s{};
    if (!control) {
        s.min = s.preferred = child->rect().size()[axis];
        s.flexible = 0;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::Calc(int axis) const {
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // True for the axis the children do not stack on: width in a column, height in a row. There
    // the largest child decides, while along the stack the sizes add up.
    const bool across = vertical_ != (axis == 1);
    Totals t{pad, pad, 0};
    auto kids = rectChildren();
    for (auto* c : kids) {
        auto s = Sizes(c, axis);
        if (across) {
            t.min = std::max(s.min + pad, t.min);
            t.preferred = std::max(s.preferred + pad, t.preferred);
            t.flexible = std::max(s.flexible, t.flexible);
        } else {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        }
    }
    // The loop adds one spacing per child, but three children have only two gaps. Without children
    // nothing was added, so only the padding remains.
    if (!across && !kids.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

void HorizontalOrVerticalLayoutGroup::SetAlongAxis(int axis) {
    auto* rt = rectTransform();
    if (!rt) return;
    const float size = rt->rect().size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool across = vertical_ != (axis == 1);
    const float align = AlignmentOnAxis(axis);
    auto kids = rectChildren();
    if (across) {
        const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (auto* c : kids) {
            auto s = Sizes(c, axis);
            // A flexible child may fill the inner size; otherwise it stops at its preferred size.
            const float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            const float start = StartOffset(axis, required);
            if (control)
                SetChildAlongAxis(c, axis, start, required);
            else
                SetChildAlongAxis(c, axis, start + (required - c->rect().size()[axis]) * align);
        }
        return;
    }
    const Totals t = Calc(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float perFlexible = 0;
    const float surplus = size - t.preferred;
    if (surplus > 0) {
        // StartOffset adds the padding itself, so it is taken off here to avoid counting it twice.
        if (t.flexible == 0)
            pos = StartOffset(axis, t.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            perFlexible = surplus / t.flexible;
    }
    // Below the preferred total, children shrink together towards their minimums. With two
    // children of 50 to 100 and spacing 10, the totals are 110 and 210; a size of 160 gives 0.5,
    // so each gets 75. Equal totals would divide by zero and keep 0.
    float lerp = 0;
    if (t.min != t.preferred) lerp = std::clamp((size - t.min) / (t.preferred - t.min), 0.0f, 1.0f);
    for (auto* c : kids) {
        auto s = Sizes(c, axis);
        const float childSize = s.min + (s.preferred - s.min) * lerp + s.flexible * perFlexible;
        if (control)
            SetChildAlongAxis(c, axis, pos, childSize);
        else
            SetChildAlongAxis(c, axis, pos + (childSize - c->rect().size()[axis]) * align);
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    // Widths first: wrapped texts need them for their heights.
    SetAlongAxis(0);
    SetAlongAxis(1);
}

}  // namespace engine
