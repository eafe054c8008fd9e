#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

/// The pause panel of a level: resume, restart the level, or go back to the menu. Game time
/// stands still while it is shown (with PauseTimeOnEnable on the same object).
class PanelPause : public engine::Component {
public:
    engine::Ref<engine::Button> buttonResume;
    engine::Ref<engine::Button> buttonRestart;
    engine::Ref<engine::Button> buttonMenu;

    void OnResume();
    void OnRestart();
    void OnMenu();

    void Awake() override;
};

}  // namespace game
