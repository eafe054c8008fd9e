/*
 * Scales the element once, after its parent has a width; a later change of the parent's size takes
 * another call of UpdateSize.
 */
#include "game/ui/MatchScaleWithParentSize.h"

#include "engine/core/Log.h"

namespace game {

void MatchScaleWithParentSize::Awake() {
    thisRectTrs = dynamic_cast<engine::RectTransform*>(transform());
    if (!parentRectTrs) parentRectTrs = dynamic_cast<engine::RectTransform*>(transform()->parent());
}

void MatchScaleWithParentSize::Start() {
    StartCoroutine(StartCo());
}

// The parent may have no width in the first frames, and scaling at width 0 would shrink the
// element to nothing.
engine::Routine MatchScaleWithParentSize::StartCo() {
    while (!parentRectTrs || parentRectTrs->rect().width == 0) co_await engine::NextFrame{};
    _initialized = true;
    UpdateSize();
}

void MatchScaleWithParentSize::UpdateSize() {
    auto* parent = parentRectTrs.get();
    if (!parent || refParentSize == 0) return;
    const float w = parent->rect().width;
    // A parent 150 wide with the default reference of 100 gives 1.5.
    transform()->SetLocalScale(glm::vec3(1.0f) * (w / refParentSize));
    engine::Log::Info("Parent Width: {0}", w);
    engine::Log::Info("This Width: {0}", thisRectTrs ? thisRectTrs->rect().width : 0.0f);
}

}  // namespace game
