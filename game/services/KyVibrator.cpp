/*
 * Forwards both forms of a vibration request unchanged to the engine and keeps no state.
 */
#include "game/services/KyVibrator.h"

#include "engine/platform/Vibration.h"

namespace game {

void KyVibrator::Vibrate(std::int64_t milliseconds) {
    engine::Vibration::Vibrate(milliseconds);
}

void KyVibrator::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    engine::Vibration::Vibrate(pattern, repeat);
}

}  // namespace game
