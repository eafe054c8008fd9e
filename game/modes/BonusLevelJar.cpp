/*
 * Passes candies seen by a jar's sensor on to the game-wide event, together with the jar's index;
 * colliders without a Candy are ignored.
 */
#include "game/modes/BonusLevelJar.h"

#include "engine/physics/Collider.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/CandySenzor.h"

namespace game {

// Without a sensor `_subscribed` stays false, so OnDestroy has no listener to remove.
void BonusLevelJar::Awake() {
    if (!sensor) return;
    sensor->onCandy.AddListener(this, &BonusLevelJar::OnCandyFound);
    _subscribed = true;
}

void BonusLevelJar::OnDestroy() {
    if (_subscribed && sensor) sensor->onCandy.RemoveListener(this, &BonusLevelJar::OnCandyFound);
    _subscribed = false;
}

void BonusLevelJar::OnCandyFound(engine::Collider* collider) {
    auto* candy = collider ? collider->GetComponent<Candy>() : nullptr;
    if (!candy) return;
    GameEvents::Instance()->onCandyFound.Invoke(candy, index);
}

}  // namespace game
