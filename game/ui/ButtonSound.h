#pragma once
#include "engine/core/Component.h"
#include "game/services/Sfx.h"

namespace game {

/// The click sound of the button on its object.
class ButtonSound : public engine::Component {
public:
    Sfx::SfxID sfxID = Sfx::SfxID::Button;

    void OnClick();
    void Awake() override;
};

}  // namespace game
