/*
 * Latches on the first contact with a collider tagged as a jar, so later contacts return before
 * any tag check or sound.
 */
#include "game/gameplay/CollisionEvents.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/Tags.h"
#include "game/services/Sfx.h"

namespace game {

void CollisionEvents::OnCollisionEnter(const engine::Collision& collision) {
    if (_didCollide || !collision.collider || !collision.collider->CompareTag(Tags::Jar)) return;
    Sfx::Play(SfxID::CandyCollided);
    _didCollide = true;
}

}  // namespace game
