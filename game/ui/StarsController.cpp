/*
 * Redraws the whole star row from a ratio, which arrives through onCandiesChanged while the
 * component is enabled.
 */
#include "game/ui/StarsController.h"

#include "engine/ui/Image.h"
#include "game/core/GameEvents.h"
#include "game/economy/CoinsManager.h"
#include "game/ui/StarSprite.h"

namespace game {

void StarsController::UpdateStars(float k) {
    const int n = CoinsManager::GetStarsFromRatio(k);
    // With n = 2 and three stars, indices 0 and 1 are lit and 2 is unlit, so a lower ratio also
    // puts stars out.
    for (std::size_t i = 0; i < stars.size(); ++i) StarSprite::Apply(stars[i].get(), static_cast<int>(i) < n);
}

void StarsController::OnEnable() {
    // The row starts at ratio 0 until the first event.
    UpdateStars(0);
    if (auto* hub = GameEvents::Instance()) {
        hub->onCandiesChanged.AddListener(this, &StarsController::UpdateStars);
        _subscribed = true;
    }
}

void StarsController::OnDisable() {
    if (!_subscribed || !GameEvents::HasInstance()) return;
    GameEvents::Instance()->onCandiesChanged.RemoveListener(this, &StarsController::UpdateStars);
    _subscribed = false;
}

}  // namespace game
