#pragma once
#include <nlohmann/json.hpp>

namespace game {

class PanelLevelCompleted;

/// The bot's part of the level end: it picks the level's own lid and colour (so scores stay
/// comparable), presses Done, takes the tripled coins when videos fill, accepts every reward,
/// opens mystery boxes with the keys it has (more for a video when videos fill), and carries
/// on at the challenge view. One action a frame, as a player's taps would come.
class LevelEndBot {
public:
    /// Starts on a freshly shown level-completed panel.
    void Begin();
    /// One frame of play; true once the panel has left for the next scene.
    bool Step();
    /// What the level end gave: "true_score", "stars", "coins" and "diamonds" (paid into the wallet).
    nlohmann::json Result() const;

private:
    enum class Phase { Lid, WaitResult, Result, Chain, Exited };
    PanelLevelCompleted* Panel() const;
    /// Closes the video card once it can be closed; true while one is up.
    bool WatchVideo();
    bool Wait(float seconds);

    Phase phase_ = Phase::Lid;
    float waitUntil_ = -1;
    int coinsAtStart_ = 0;
    int diamondsAtStart_ = 0;
    nlohmann::json result_ = nlohmann::json::object();
};

}  // namespace game
