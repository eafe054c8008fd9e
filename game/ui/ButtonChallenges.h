#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

/// Opens the challenge selection; its badge shows while an open challenge waits to be done.
class ButtonChallenges : public engine::Component {
public:
    /// The badge for new challenge levels.
    engine::Ref<engine::GameObject> exclamation;
    /// The button sits in a game scene.
    bool isGame = false;

    void OnCLick();

    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::Button> _button;
};

}  // namespace game
