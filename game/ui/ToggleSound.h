#pragma once
#include "engine/core/Component.h"
#include "game/services/Sfx.h"

namespace game {

/// The on and off sounds of the switch on its object.
class ToggleSound : public engine::Component {
public:
    Sfx::SfxID sfxID_On = Sfx::SfxID::ToggleOn;
    Sfx::SfxID sfxID_Off = Sfx::SfxID::ToggleOff;

    void OnClick(bool value);
    void Awake() override;
};

}  // namespace game
