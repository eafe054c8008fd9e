#include "game/ui/PanelMainMenu.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/SceneManager.h"
#include "game/scenes/SceneIndex.h"

namespace game {

void PanelMainMenu::Start() {
    StartCoroutine(StartCo());
}

engine::Routine PanelMainMenu::StartCo() {
    // The play button stays inert until the reward had its chance to show.
    co_await engine::WaitForSeconds(1.0f);
    ShowDailyReward();
    if (buttonPlay && !_wired) {
        buttonPlay->onClick.AddListener(this, &PanelMainMenu::OnClickStoryMode);
        _wired = true;
    }
}

void PanelMainMenu::OnClickStoryMode() {
    if (SceneManager* loader = SceneManager::Instance()) loader->LoadScene(SceneIndex::Game);
}

void PanelMainMenu::ShowDailyReward() {
    // The daily reward manager offers its coins here once it keeps the login days.
}

void PanelMainMenu::OnReceiveCoins(bool /*didReceive*/, int /*coins*/) {}

}  // namespace game
