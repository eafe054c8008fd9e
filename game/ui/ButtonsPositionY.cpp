/*
 * After the frame's updates, copies this object's height plus offset to the row, keeping its x and
 * z.
 */
#include "game/ui/ButtonsPositionY.h"

#include "engine/core/Transform.h"

namespace game {

void ButtonsPositionY::LateUpdate() {
    if (!buttonsTrs) return;
    const glm::vec3 p = buttonsTrs->position();
    buttonsTrs->SetPosition({p.x, transform()->position().y + offset, p.z});
}

}  // namespace game
