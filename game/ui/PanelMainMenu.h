#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
}

namespace game {

class RewardPanel;
class YouGotAnimation;

/// The main menu: the play button and the daily coin reward.
class PanelMainMenu : public engine::Component {
public:
    static constexpr const char* REWARD_PANEL = "Panel-Unlocked";

    engine::Ref<engine::Button> buttonPlay;
    /// Flies the taken coins from the closing reward panel into the counter; may be empty.
    engine::Ref<YouGotAnimation> youGot;

    /// Loads the normal game through the scene loader.
    void OnClickStoryMode();
    /// Offers today's reward when it is coins (at most once per menu start).
    void ShowDailyReward();
    /// The reward panel's answer: the coins taken (0 when skipped).
    void OnReceiveCoins(bool didReceive, int coins);

    void Start() override;

private:
    engine::Routine StartCo();
    bool _wired = false;
    bool _rewardOffered = false;
    engine::Ref<RewardPanel> _rewardPanel;
};

}  // namespace game
