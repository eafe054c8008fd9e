/*
 * Keeps one VibrationState in the current engine and plays rumbles on the first haptic device that
 * supports them. The device is looked for on the first Vibrate, not at start-up, and the count and
 * length are noted before that, so they hold even where nothing can vibrate.
 */
#include "engine/platform/Vibration.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct VibrationState {
    bool opened = false;
    bool ownsSubsystem = false;
    SDL_Haptic* haptic = nullptr;
    int count = 0;
    std::int64_t last = 0;
    // The device is closed before the subsystem it belongs to is shut down.
    ~VibrationState() {
        if (haptic) SDL_HapticClose(haptic);
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    // Looks for a vibrator once; most desktops and every headless run have none.
    void Open() {
        if (opened) return;
        // Set before the attempt, so a failed search is neither repeated nor logged again on later
        // calls.
        opened = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
            Log::Info("Vibration: no haptics ({0})", SDL_GetError());
            return;
        }
        // SDL counts subsystem starts, so only a start that succeeded is paired with a quit.
        ownsSubsystem = true;
        for (int i = 0; i < SDL_NumHaptics() && !haptic; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            // A device is kept only once its rumble is ready; a rejected one is closed at once.
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
                haptic = h;
            else if (h)
                SDL_HapticClose(h);
        }
        if (!haptic) Log::Info("Vibration: this device has no vibrator");
    }
};

VibrationState& State() {
    return Engine::Current().Get<VibrationState>();
}

}  // namespace

void Vibration::Vibrate(std::int64_t milliseconds) {
    auto& s = State();
    ++s.count;
    s.last = milliseconds;
    s.Open();
    // The length is capped before the cast, so a huge value cannot wrap: 15000 plays for 10000 ms,
    // while lastMilliseconds still gives 15000.
    if (s.haptic && milliseconds > 0)
        SDL_HapticRumblePlay(s.haptic, 0.75f,
                             static_cast<Uint32>(std::min<std::int64_t>(milliseconds, 10000)));
}

void Vibration::Vibrate(const std::vector<std::int64_t>& pattern, int /*repeat*/) {
    // Odd indices are the "on" spans: {0, 0, 100, 250} skips the 0 at index 1 and plays 250. A
    // pattern with no positive "on" span is not counted.
    for (std::size_t i = 1; i < pattern.size(); i += 2)
        if (pattern[i] > 0) return Vibrate(pattern[i]);
}

int Vibration::count() {
    return State().count;
}
std::int64_t Vibration::lastMilliseconds() {
    return State().last;
}

}  // namespace engine
