/*
 * Declares a trigger component that holds a list of collider references and overrides the enter,
 * exit and per-frame callbacks; the push is described by a direction, a strength and a force mode.
 */
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace game {

/// Force volume: pushes every body inside it each frame.
class AddForceOnContains : public engine::Component {
public:
    glm::vec3 forceDirection{0.0f, 1.0f, 0.0f};
    float forceValue = 0.0f;
    engine::ForceMode forceMode = engine::ForceMode::Force;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Update() override;

private:
    std::vector<engine::Ref<engine::Collider>> _colliders;
};

}  // namespace game
