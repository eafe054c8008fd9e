/*
 * Scales x and y equally by the ratio between the screen's aspect and defaultAspect, again
 * whenever that aspect changes.
 */
#include "game/ui/ScaleByAspectRatio.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace game {

namespace {
float Aspect() {
    const int h = engine::Screen::height();
    return h == 0 ? 0.0f : static_cast<float>(engine::Screen::width()) / static_cast<float>(h);
}
}  // namespace

void ScaleByAspectRatio::updateScale() {
    const float a = Aspect();
    _lastAspect = a;
    if (a == 0 || defaultAspect == 0) return;
    // With defaultAspect 0.5 and a screen aspect of 0.4 the scale is 1.25, or 0.8 when inverted.
    const float s = invert ? a / defaultAspect : defaultAspect / a;
    transform()->SetLocalScale({s, s, 1.0f});
}

void ScaleByAspectRatio::Start() {
    updateScale();
}

void ScaleByAspectRatio::Update() {
    if (Aspect() != _lastAspect) updateScale();
}

}  // namespace game
