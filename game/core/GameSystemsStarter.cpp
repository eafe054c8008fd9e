/*
 * Brings the service singletons up one after another when the scene starts, crash reporting ahead
 * of the rest. The music player comes last and is created by Play when a clip is set, by WarmUp
 * otherwise.
 */
#include "game/core/GameSystemsStarter.h"

#include "game/economy/CoinsManager.h"
#include "game/economy/SkinManager.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/Bgm.h"
#include "game/services/CrashReportingManager.h"
#include "game/services/Sfx.h"

namespace game {

void GameSystemsStarter::Start() {
    CrashReportingManager::WarmUp();
    CoinsManager::WarmUp();
    SkinManager::WarmUp();
    AnalyticsManager::WarmUp();
    AdManager::WarmUp();
    Sfx::WarmUp();
    if (!music.empty())
        Bgm::Play(music);
    else
        Bgm::WarmUp();
}

}  // namespace game
