/*
 * Deactivates objects tagged Candy when their collider enters the trigger and ignores other
 * colliders.
 */
#include "game/gameplay/CandyDestroyer.h"

#include "engine/physics/Collider.h"
#include "game/core/Tags.h"

namespace game {

void CandyDestroyer::OnTriggerEnter(engine::Collider* other) {
    if (other->CompareTag(Tags::Candy)) other->gameObject()->SetActive(false);
}

}  // namespace game
