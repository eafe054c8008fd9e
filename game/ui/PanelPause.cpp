/*
 * Connects the pause buttons: resume only hides the panel, while restart and menu set the time
 * scale back to 1 and hand over to Game.
 */
#include "game/ui/PanelPause.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/Game.h"
#include "game/core/SceneManager.h"
#include "game/ui/PanelManager.h"

namespace game {

void PanelPause::Awake() {
    if (buttonResume) buttonResume->onClick.AddListener(this, &PanelPause::OnResume);
    if (buttonRestart) buttonRestart->onClick.AddListener(this, &PanelPause::OnRestart);
    if (buttonMenu) buttonMenu->onClick.AddListener(this, &PanelPause::OnMenu);
}

void PanelPause::OnResume() {
    if (PanelManager* panels = PanelManager::Instance()) panels->hidePanels();
}

// The scene loader fades on game time: time runs again before a scene change.
void PanelPause::OnRestart() {
    // Tested before the time scale is touched, so a tap during a running load, or without a Game,
    // leaves time as it was.
    if (SceneManager::Loading() || !Game::HasInstance()) return;
    engine::Time::SetTimeScale(1);
    Game::Instance()->ReloadThisLevel();
}

void PanelPause::OnMenu() {
    if (SceneManager::Loading() || !Game::HasInstance()) return;
    engine::Time::SetTimeScale(1);
    Game::Instance()->MoveToMainMenu();
}

}  // namespace game
