/*
 * Answers inherited alpha, interactability and ray blocking by walking from an object up through
 * its parents. All three queries share `ForEachGroup`, whose callback returns false to end the
 * walk once the result can no longer change.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

namespace {
// Visits the enabled groups from `go` upwards until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject* go, F&& f) {
    for (const GameObject* g = go; g; g = g->parent()) {
        bool stop = false;
        for (auto& c : g->components()) {
            auto* group = dynamic_cast<CanvasGroup*>(c.get());
            if (!group || !group->enabled()) continue;
            if (!f(*group)) return;
            // Remembered rather than acted on at once, so other enabled groups on the same object
            // still count. A disabled group is skipped above and cannot cut the inheritance.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return a > 0.0f;
    });
    return a;
}

bool CanvasGroup::IsInteractable(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.interactable(); });
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts(); });
    return ok;
}

}  // namespace engine
