/*
 * Each LateUpdate measures the card against its parent, both as half sizes about their centres,
 * and sets one even scale from the tightest side.
 */
#include "game/ui/FitInParent.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace game {

// Each side allows its free distance over the card's reach: room 500, top reserve 100, half height
// 400 and overhang 50 at the centre give 400 / 450 = 0.89. The 0.1 floor keeps the scale positive
// when no room is left.
float FitInParent::FitScale(glm::vec2 at, glm::vec2 half, glm::vec2 room) const {
    float s = 1.0f;
    const float up = half.y + overhangTop;
    if (up > 0) s = std::min(s, (room.y - reserveTop - at.y) / up);
    if (half.y > 0) s = std::min(s, (room.y - reserveBottom + at.y) / half.y);
    if (half.x > 0) s = std::min(s, (room.x - std::abs(at.x)) / half.x);
    return std::max(s, 0.1f);
}

void FitInParent::LateUpdate() {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    auto* parent = rt ? dynamic_cast<engine::RectTransform*>(rt->parent()) : nullptr;
    if (!parent) return;
    const engine::RectF own = rt->rect(), room = parent->rect();
    if (own.width <= 0 || room.width <= 0 || room.height <= 0) return;
    // The element's centre relative to the parent's centre.
    const glm::vec2 at = glm::vec2(rt->localPosition()) + own.center() - room.center();
    rt->SetLocalScale(glm::vec3(FitScale(at, own.size() * 0.5f, room.size() * 0.5f)));
}

}  // namespace game
