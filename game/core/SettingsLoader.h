#pragma once
#include "engine/core/Component.h"

namespace game {

/// Applies the sound, music and vibration switches of the settings when a scene starts.
class SettingsLoader : public engine::Component {
public:
    /// Applies the switches now: "SfxAttenuation" and "MusicAttenuation" at 0 dB when on,
    /// -100 dB when off, and the vibration flag of the sound effects. The settings panel
    /// calls it after each toggle.
    static void Apply();
    static constexpr float kOnDb = 0.0f;
    static constexpr float kOffDb = -100.0f;

    void Start() override;
};

}  // namespace game
