/*
 * Slides a pin along its local x within its limits; y and z stay as they were.
 */
#include "game/modes/ChallengePin.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace game {

void ChallengePin::SlideRel(float d) {
    if (!slider) return;
    glm::vec3 p = slider->localPosition();
    float x = std::min(p.x + speed * d, maxSlide);
    if (x < minSlide) x = minSlide;
    p.x = x;
    slider->SetLocalPosition(p);
}

}  // namespace game
