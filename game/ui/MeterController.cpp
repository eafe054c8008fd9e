#include "game/ui/MeterController.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/core/GameEvents.h"

namespace game {

void MeterController::OnEnable() {
    _target = 0;
    if (imageFill) imageFill->SetFillAmount(0);
    if (auto* hub = GameEvents::Instance()) {
        hub->onCandiesChanged.AddListener(this, &MeterController::UpdateFill);
        _subscribed = true;
    }
}

void MeterController::OnDisable() {
    if (!_subscribed || !GameEvents::HasInstance()) return;
    GameEvents::Instance()->onCandiesChanged.RemoveListener(this, &MeterController::UpdateFill);
    _subscribed = false;
}

void MeterController::Update() {
    if (!imageFill) return;
    // A fixed share of the gap per second: quick on a big jump, gentle near the target.
    const float k = std::min(1.0f, 2.0f * engine::Time::deltaTime());
    imageFill->SetFillAmount(engine::Mathf::Lerp(imageFill->fillAmount(), _target, k));
}

}  // namespace game
