#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

/// The view that announces a newly opened challenge level: play it now, or carry on.
class ChallengeUnlockedView : public engine::Component {
public:
    engine::Ref<engine::Button> buttonStartChallenge;
    engine::Ref<engine::Button> buttonContinue;
    std::function<void()> onGoToChallenge;
    std::function<void()> onContinue;

    /// Stores both answers; returns the view.
    ChallengeUnlockedView* Init(std::function<void()> goToChallenge, std::function<void()> carryOn);
    void OnCLickChallenge();
    void OnCLickContinue();

    void Awake() override;
};

}  // namespace game
