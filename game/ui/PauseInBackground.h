#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

/// A level left for another app stops: the store is committed, held buttons let go, game time
/// stands still, and on return the pause panel waits for the player.
class PauseInBackground : public engine::Component {
public:
    /// Shown on return when no other panel is open.
    std::string pausePanel = "Panel-Pause";

    bool away() const { return _away; }

    void OnApplicationPause(bool paused) override;

private:
    bool _away = false;
    float _timeScaleBefore = 1;
};

}  // namespace game
