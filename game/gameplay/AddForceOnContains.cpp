/*
 * Pushes the bodies inside its trigger: enter and exit events keep the collider list, and Update
 * applies the force along it.
 */
#include "game/gameplay/AddForceOnContains.h"

#include <algorithm>

#include "engine/physics/Collider.h"

namespace game {

void AddForceOnContains::OnTriggerEnter(engine::Collider* other) {
    _colliders.emplace_back(other);
}

void AddForceOnContains::OnTriggerExit(engine::Collider* other) {
    auto it = std::find(_colliders.begin(), _colliders.end(), engine::Ref<engine::Collider>(other));
    if (it != _colliders.end()) _colliders.erase(it);
}

void AddForceOnContains::Update() {
    // Colliders destroyed while inside never leave: drop them here.
    std::erase_if(_colliders, [](const engine::Ref<engine::Collider>& c) { return !c; });
    // The force is added per collider, so a body with two listed colliders gets it twice each
    // Update.
    for (auto& c : _colliders)
        if (engine::Rigidbody* rb = c->attachedRigidbody())
            rb->AddForce(forceDirection * forceValue, forceMode);
}

}  // namespace game
