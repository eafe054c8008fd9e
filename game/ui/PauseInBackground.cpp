#include "game/ui/PauseInBackground.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/Game.h"
#include "game/ui/PanelManager.h"

namespace game {

void PauseInBackground::OnApplicationPause(bool paused) {
    if (paused) {
        if (_away) return;
        _away = true;
        engine::PlayerPrefs::Save();
        // A finger lifted while we are away is never reported: every hold ends now.
        engine::Input::Reset();
        _timeScaleBefore = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
        return;
    }
    if (!_away) return;
    _away = false;
    PanelManager* panels = PanelManager::Instance();
    const bool ended = Game::HasInstance() && Game::Instance()->didFinishCurrentLevel;
    if (panels && !ended && !panels->HasAnyPanelOpened() && panels->findPanel(pausePanel)) {
        panels->showPanel(pausePanel);  // the panel keeps time still until it is closed
        return;
    }
    engine::Time::SetTimeScale(_timeScaleBefore);
}

}  // namespace game
