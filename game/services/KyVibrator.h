#pragma once
#include <cstdint>
#include <vector>

namespace game {

/// The phone's vibrator (the engine's vibration, which reaches Android's through SDL).
class KyVibrator {
public:
    /// One vibration of `milliseconds`.
    static void Vibrate(std::int64_t milliseconds);
    /// Android's pattern form (off, on, off, on... milliseconds; `repeat` index or -1).
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
};

}  // namespace game
