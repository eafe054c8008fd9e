#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

class CoinsText;

/// The card of a failed level: play it again or go to the menu; the progression stays, so the
/// same level comes again.
class PanelLevelFailed : public engine::Component {
public:
    engine::Ref<engine::Button> buttonRestart;
    engine::Ref<engine::Button> buttonMenu;
    engine::Ref<CoinsText> textYouGot;

    /// Reloads the game scene at once (not through the fading loader).
    void OnRestart();
    /// Loads the menu at once.
    void OnMenu();

    void Start() override;

private:
    /// Pays the shown consolation coins, once.
    void PayFailedCoins();
    bool _paid = false;
    bool _leaving = false;
};

}  // namespace game
