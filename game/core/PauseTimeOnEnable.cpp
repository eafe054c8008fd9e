/*
 * Sets the global time scale to 0 on enable and to 1 on disable, whatever it was before.
 */
#include "game/core/PauseTimeOnEnable.h"

#include "engine/core/Time.h"

namespace game {

void PauseTimeOnEnable::OnEnable() {
    engine::Time::SetTimeScale(0);
}

void PauseTimeOnEnable::OnDisable() {
    engine::Time::SetTimeScale(1);
}

}  // namespace game
