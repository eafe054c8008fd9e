#include "game/modes/ModeHud.h"

#include <fmt/format.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/modes/ChallengeLevel.h"
#include "game/modes/GameChallengeLevel.h"

namespace game {

void ModeHud::OnEnable() {
    auto* hub = GameEvents::Instance();
    hub->onChallengeLevelStarted.AddListener(this, &ModeHud::OnChallengeLevelStarted);
    hub->onCandiesChanged.AddListener(this, &ModeHud::OnCandiesChanged);
    _subscribed = true;
}

void ModeHud::OnDisable() {
    if (!_subscribed || !GameEvents::HasInstance()) return;
    auto* hub = GameEvents::Instance();
    hub->onChallengeLevelStarted.RemoveListener(this, &ModeHud::OnChallengeLevelStarted);
    hub->onCandiesChanged.RemoveListener(this, &ModeHud::OnCandiesChanged);
    _subscribed = false;
}

void ModeHud::OnChallengeLevelStarted(int index) {
    if (textLevel) textLevel->SetText(fmt::format("Challenge {0}", index + 1));
    GameChallengeLevel* game = GameChallengeLevel::Instance();
    if (textTask && game)
        textTask->SetText(game->isSortingType() ? "Sort each candy into its jar!"
                                                : "Fill the jar one kind at a time!");
    if (imageFill) imageFill->SetFillAmount(0);
}

void ModeHud::OnCandiesChanged(float fill) {
    if (imageFill) imageFill->SetFillAmount(fill);
}

}  // namespace game
