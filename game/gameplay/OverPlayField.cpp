#include "game/gameplay/OverPlayField.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

void OverPlayField::LateUpdate() {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    auto* parent = rt ? dynamic_cast<engine::RectTransform*>(rt->parent()) : nullptr;
    engine::Camera* cam = camera ? camera.get() : engine::Camera::main();
    if (!parent || !cam) return;
    // The field's middle is at 2 x shift in device units: in pixels from the left edge...
    const float W = static_cast<float>(engine::Screen::width());
    const float fieldX = W * 0.5f * (1.0f + 2.0f * cam->lensShift.x);
    // ...and in the parent's own units from the parent's middle (the parent may be inset by a
    // notch or scaled).
    float left = W, right = 0;
    for (const auto& c : parent->GetWorldCorners()) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
    }
    if (right - left < 1.0f) return;
    const float x = (fieldX - (left + right) * 0.5f) * parent->rect().width / (right - left);
    rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

}  // namespace game
