/*
 * Plays one of two configured sounds whenever the Toggle found on its object in Awake changes
 * value.
 */
#include "game/ui/ToggleSound.h"

#include "engine/ui/Toggle.h"

namespace game {

void ToggleSound::Awake() {
    if (auto* toggle = GetComponent<engine::Toggle>())
        toggle->onValueChanged.AddListener(this, &ToggleSound::OnClick);
}

void ToggleSound::OnClick(bool value) {
    Sfx::Play(value ? sfxID_On : sfxID_Off);
}

}  // namespace game
