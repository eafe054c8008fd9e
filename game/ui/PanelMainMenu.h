#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
}

namespace game {

/// The main menu: the play button and the daily coin reward.
class PanelMainMenu : public engine::Component {
public:
    engine::Ref<engine::Button> buttonPlay;

    /// Loads the normal game through the scene loader.
    void OnClickStoryMode();
    /// Offers today's reward when it is coins.
    void ShowDailyReward();
    /// The reward panel's answer: the coins taken (0 when skipped).
    void OnReceiveCoins(bool didReceive, int coins);

    void Start() override;

private:
    engine::Routine StartCo();
    bool _wired = false;
};

}  // namespace game
