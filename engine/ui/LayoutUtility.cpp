/*
 * Answers size queries by polling an object's components, and runs the layout pass over a tree.
 * LayoutTree finishes an object before its children, because a group sets the child rectangles
 * that nested fitters and groups then measure.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The value of the highest-priority components that have an opinion (largest among them).
float Read(const RectTransform* rt, float (ILayoutElement::*get)() const, float fallback) {
    // Starts below the priorities in use, so the first component with an opinion replaces the
    // fallback.
    int best = -1000000;
    float value = fallback;
    for (auto& c : rt->gameObject()->components()) {
        if (!c->enabled() && c->isBehaviour()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        const float v = (e->*get)();
        // Skipped before priorities are compared, so a high-priority component without an opinion
        // does not hide a lower one.
        if (v < 0) continue;
        const int p = e->layoutPriority();
        if (p > best) {
            best = p;
            value = v;
        } else if (p == best) {
            // At equal priority the larger value wins: 40 and 60 give 60, whatever the component
            // order.
            value = std::max(value, v);
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return Read(rt, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    const float pref =
        Read(rt, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0.0f);
    return std::max(pref, GetMinSize(rt, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return Read(rt, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0.0f);
}

bool LayoutUtility::TakesPartInLayout(const GameObject* go) {
    if (!go->activeInHierarchy()) return false;
    auto* e = go->GetComponent<LayoutElement>();
    return !(e && e->enabled() && e->ignoreLayout());
}

void LayoutUtility::LayoutTree(GameObject* root) {
    if (!root->activeInHierarchy()) return;
    // Fitters run in a pass of their own before the groups, so a group divides the fitted size
    // whatever the component order.
    for (auto& c : root->components()) {
        if (!c->enabled()) continue;
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get())) f->Fit();
    }
    for (auto& c : root->components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get())) g->SetLayout();
    }
    for (auto& ch : root->children()) LayoutTree(ch.get());
}

}  // namespace engine
