/*
 * Each LateUpdate sets the scale to parent width over own width, capped at 1, so a band 1200 wide
 * in a parent 900 wide gets 0.75.
 */
#include "game/ui/FitToParentWidth.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

void FitToParentWidth::LateUpdate() {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    auto* parent = rt ? dynamic_cast<engine::RectTransform*>(rt->parent()) : nullptr;
    if (!parent) return;
    const float own = rt->rect().width, room = parent->rect().width;
    if (own <= 0 || room <= 0) return;
    rt->SetLocalScale(glm::vec3(std::min(1.0f, room / own)));
}

}  // namespace game
