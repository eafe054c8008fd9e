#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

/// Opens the skins shop.
class ButtonSkins : public engine::Component {
public:
    void OnClick();
    void Awake() override;

private:
    engine::Ref<engine::Button> _button;
};

}  // namespace game
