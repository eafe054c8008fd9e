/*
 * Hooks the button on its object to the panel manager, which shows the skins panel by name on a
 * click.
 */
#include "game/ui/ButtonSkins.h"

#include "engine/ui/Button.h"
#include "game/ui/PanelManager.h"

namespace game {

void ButtonSkins::Awake() {
    _button = GetComponent<engine::Button>();
    if (_button) _button->onClick.AddListener(this, &ButtonSkins::OnClick);
}

void ButtonSkins::OnClick() {
    if (PanelManager* panels = PanelManager::Instance()) panels->showPanel("Panel-Skins");
}

}  // namespace game
