/*
 * Mirrors the stored settings in five toggles for as long as the panel is enabled. OnEnable loads
 * the values and adds the handlers, OnDisable removes them, and each handler writes its one field
 * and saves at once, so there is no separate confirm step. Sound, music and vibration are then
 * applied through SettingsLoader; the two accessibility options are only stored.
 */
#include "game/ui/PanelSettings.h"

#include "engine/ui/Toggle.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/Settings.h"
#include "game/core/SettingsLoader.h"

namespace game {

void PanelSettings::OnEnable() {
    // Values first, handlers after: opening the panel changes nothing.
    Settings& s = Settings::Instance();
    AccessibilitySettings& a = AccessibilitySettings::Instance();
    if (toggleSound) {
        toggleSound->SetIsOnWithoutNotify(s.audio);
        toggleSound->onValueChanged.AddListener(this, &PanelSettings::OnSoundChanged);
    }
    if (toggleMusic) {
        toggleMusic->SetIsOnWithoutNotify(s.music);
        toggleMusic->onValueChanged.AddListener(this, &PanelSettings::OnMusicChanged);
    }
    if (toggleVibration) {
        toggleVibration->SetIsOnWithoutNotify(s.vibration);
        toggleVibration->onValueChanged.AddListener(this, &PanelSettings::OnVibrationChanged);
    }
    if (toggleTapToPour) {
        toggleTapToPour->SetIsOnWithoutNotify(a.tapToTogglePouring);
        toggleTapToPour->onValueChanged.AddListener(this, &PanelSettings::OnTapToPourChanged);
    }
    if (toggleShapes) {
        toggleShapes->SetIsOnWithoutNotify(a.shapesOnButtons);
        toggleShapes->onValueChanged.AddListener(this, &PanelSettings::OnShapesChanged);
    }
}

// Mirrors OnEnable: each handler is removed with the same owner and method it was added with. A
// toggle added there needs its line here too, or its handler stays registered while the panel is
// closed and is added again at the next opening.
void PanelSettings::OnDisable() {
    if (toggleSound) toggleSound->onValueChanged.RemoveListener(this, &PanelSettings::OnSoundChanged);
    if (toggleMusic) toggleMusic->onValueChanged.RemoveListener(this, &PanelSettings::OnMusicChanged);
    if (toggleVibration)
        toggleVibration->onValueChanged.RemoveListener(this, &PanelSettings::OnVibrationChanged);
    if (toggleTapToPour)
        toggleTapToPour->onValueChanged.RemoveListener(this, &PanelSettings::OnTapToPourChanged);
    if (toggleShapes) toggleShapes->onValueChanged.RemoveListener(this, &PanelSettings::OnShapesChanged);
}

void PanelSettings::OnSoundChanged(bool isOn) {
    // The field comes first: Save and UpdateSettings are passed no value, so they depend on what
    // the shared instance holds by then.
    Settings::Instance().audio = isOn;
    Settings::Instance().Save();
    UpdateSettings();
}

void PanelSettings::OnMusicChanged(bool isOn) {
    Settings::Instance().music = isOn;
    Settings::Instance().Save();
    UpdateSettings();
}

void PanelSettings::OnVibrationChanged(bool isOn) {
    Settings::Instance().vibration = isOn;
    Settings::Instance().Save();
    UpdateSettings();
}

void PanelSettings::OnTapToPourChanged(bool isOn) {
    // These flags live in their own object with its own Save, so saving them leaves the sound,
    // music and vibration values alone.
    AccessibilitySettings::Instance().tapToTogglePouring = isOn;
    AccessibilitySettings::Instance().Save();
}

void PanelSettings::OnShapesChanged(bool isOn) {
    AccessibilitySettings::Instance().shapesOnButtons = isOn;
    AccessibilitySettings::Instance().Save();
}

void PanelSettings::UpdateSettings() {
    SettingsLoader::Apply();
}

}  // namespace game
