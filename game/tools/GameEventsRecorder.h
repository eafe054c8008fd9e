#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace game {

class GameEvents;

/// Listens to every channel of the hub and hands each raise on as (channel name, payload).
/// Lives beside the hub, so it hears the whole run.
class GameEventsRecorder : public engine::Component {
public:
    using Sink = std::function<void(const std::string& channel, const nlohmann::json& payload)>;

    /// Starts listening; `sink` sees every raise from now on.
    void Listen(GameEvents& hub, Sink sink);

    /// Calls `visit(name, channel)` for each of the hub's channels, in declaration order.
    template <class Visitor>
    static void ForEachChannel(GameEvents& hub, Visitor&& visit);

private:
    void Forget();
    GameEvents* hub_ = nullptr;
    Sink sink_;
};

}  // namespace game

#include "game/core/GameEvents.h"

template <class Visitor>
void game::GameEventsRecorder::ForEachChannel(GameEvents& h, Visitor&& visit) {
    visit("onLevelReady", h.onLevelReady);
    visit("onLevelStarted", h.onLevelStarted);
    visit("onLevelCompleted", h.onLevelCompleted);
    visit("onLevelFailed", h.onLevelFailed);
    visit("onLevelSkipped", h.onLevelSkipped);
    visit("onLevelRestarted", h.onLevelRestarted);
    visit("onBonusLevelStarted", h.onBonusLevelStarted);
    visit("onBonusLevelCompleted", h.onBonusLevelCompleted);
    visit("onChallengeLevelStarted", h.onChallengeLevelStarted);
    visit("onChallengeLevelCompleted", h.onChallengeLevelCompleted);
    visit("onChallengeLevelFailed", h.onChallengeLevelFailed);
    visit("onCandyFound", h.onCandyFound);
    visit("onCandyLost", h.onCandyLost);
    visit("onJarConnected", h.onJarConnected);
    visit("onJarDisconnected", h.onJarDisconnected);
    visit("onCoinsChanged", h.onCoinsChanged);
    visit("onTutorialStarted", h.onTutorialStarted);
    visit("onTutorialEnded", h.onTutorialEnded);
    visit("onButtonDown", h.onButtonDown);
    visit("onButtonUp", h.onButtonUp);
    visit("onCandiesChanged", h.onCandiesChanged);
    visit("onCandyAmountChanged", h.onCandyAmountChanged);
    visit("onLidColorChanged", h.onLidColorChanged);
    visit("onLidModelChanged", h.onLidModelChanged);
    visit("onItemUnlocked", h.onItemUnlocked);
    visit("onItemChanged", h.onItemChanged);
    visit("onDiamondsChanged", h.onDiamondsChanged);
}
