/*
 * Sets up the requested tools as components of one host object that outlives scene loads. Start
 * loads the script and opens the event log before it attaches the recorder, because the recorder's
 * callback captures both and passes what it hears on to them. Stop writes the bot's report and
 * flushes the log, while the exit code comes from the script driver alone.
 */
#include "game/tools/Automation.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/GameEvents.h"
#include "game/tools/AutoPlayer.h"
#include "game/tools/GameEventsRecorder.h"
#include "game/tools/ScriptDriver.h"

namespace game {

bool Automation::Start(const Options& o, std::string* error) {
    if (!o.autoplay && o.script.empty() && o.eventsOut.empty()) return true;
    engine::GameObject* host = engine::GameObject::Create("Automation");
    engine::DontDestroyOnLoad(host);
    host_ = host;
    GameEvents* hub = GameEvents::Instance();
    if (!o.script.empty()) {
        auto* driver = host->AddComponent<ScriptDriver>();
        if (!driver->Load(o.script, error)) return false;
        driver_ = driver;
    }
    if (!o.eventsOut.empty()) {
        events_ = std::make_shared<std::ofstream>(o.eventsOut, std::ios::trunc);
        if (!*events_) {
            if (error) *error = "cannot write the event log " + o.eventsOut;
            return false;
        }
    }
    if (hub && (events_ || driver_)) {
        // The callback gets its own share of the stream, so the log stays open as long as the
        // recorder keeps the callback, even if this object goes first.
        auto events = events_;
        engine::Ref<ScriptDriver> driver = driver_;
        host->AddComponent<GameEventsRecorder>()->Listen(
            *hub, [events, driver](const std::string& channel, const nlohmann::json& payload) {
                if (events) {
                    nlohmann::json line{{"frame", engine::Time::frameCount()},
                                        {"time", engine::Time::time()},
                                        {"channel", channel},
                                        {"payload", payload}};
                    *events << line.dump() << '\n';
                }
                if (driver) driver->OnEvent(channel);
            });
    }
    if (o.autoplay) {
        auto* player = host->AddComponent<AutoPlayer>();
        player->levelsToPlay = o.levels;
        player->reportPath = o.report;
        player->rangeFrom = o.rangeFrom;
        player->rangeTo = o.rangeTo;
        player_ = player;
    }
    return true;
}

void Automation::Stop() {
    // A second call finds reported_ set and only flushes the log again, so the report is not
    // written twice from here.
    if (player_ && !reported_) player_->WriteReport();
    reported_ = true;
    if (events_) events_->flush();
}

int Automation::exitCode() const {
    return driver_ ? driver_->exitCode() : 0;
}

}  // namespace game
