/*
 * Forwards the view's two buttons to callbacks supplied through Init. A click before Init does
 * nothing, as empty callbacks are skipped.
 */
#include "game/ui/ChallengeUnlockedView.h"

#include "engine/ui/Button.h"

namespace game {

void ChallengeUnlockedView::Awake() {
    // The listeners hold a Ref and test it, so a late click does not reach a destroyed view.
    engine::Ref<ChallengeUnlockedView> self(this);
    if (buttonStartChallenge)
        buttonStartChallenge->onClick.AddListener(this, [self] {
            if (self) self->OnCLickChallenge();
        });
    if (buttonContinue)
        buttonContinue->onClick.AddListener(this, [self] {
            if (self) self->OnCLickContinue();
        });
}

ChallengeUnlockedView* ChallengeUnlockedView::Init(std::function<void()> goToChallenge,
                                                   std::function<void()> carryOn) {
    // A later Init replaces both earlier answers.
    onGoToChallenge = std::move(goToChallenge);
    onContinue = std::move(carryOn);
    return this;
}

void ChallengeUnlockedView::OnCLickChallenge() {
    if (onGoToChallenge) onGoToChallenge();
}

void ChallengeUnlockedView::OnCLickContinue() {
    if (onContinue) onContinue();
}

}  // namespace game
