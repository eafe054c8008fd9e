#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
}

namespace game {

/// The sound, music and vibration switches, stored in the settings record and applied at once;
/// and the two accessibility switches, stored in their own record.
class PanelSettings : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggleSound;
    engine::Ref<engine::Toggle> toggleMusic;
    engine::Ref<engine::Toggle> toggleVibration;
    /// A tap starts pouring, a second tap stops it.
    engine::Ref<engine::Toggle> toggleTapToPour;
    /// Candy shapes drawn on the candy buttons.
    engine::Ref<engine::Toggle> toggleShapes;

    void OnSoundChanged(bool isOn);
    void OnMusicChanged(bool isOn);
    void OnVibrationChanged(bool isOn);
    void OnTapToPourChanged(bool isOn);
    void OnShapesChanged(bool isOn);
    /// Applies the three stored switches to the mixer and the vibration.
    static void UpdateSettings();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
