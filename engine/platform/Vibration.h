#pragma once
#include <cstdint>
#include <vector>

namespace engine {

/// The device's vibrator through SDL's haptics (a phone's vibrator on Android, a rumbling
/// game pad on the desktop). Without one, a call does nothing but is still counted.
class Vibration {
public:
    /// One vibration of `milliseconds`.
    static void Vibrate(std::int64_t milliseconds);
    /// Android's pattern form: off, on, off, on... milliseconds; `repeat` is the index to loop
    /// from, -1 for once. Plays the pattern's first "on" span (SDL has no patterns).
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    /// Vibrations asked for since the engine started (test hook).
    static int count();
    /// Length of the last one, in milliseconds.
    static std::int64_t lastMilliseconds();
};

}  // namespace engine
