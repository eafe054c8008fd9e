/*
 * Scales each turn by frame time, so the spin rate does not depend on frame rate.
 */
#include "game/gameplay/FerrisRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void FerrisRotation::Update() {
    transform()->Rotate({0.0f, 0.0f, speed * engine::Time::deltaTime()}, engine::Space::Self);
}

}  // namespace game
