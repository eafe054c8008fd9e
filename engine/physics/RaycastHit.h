#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// The nearest hit of a ray cast.
struct RaycastHit {
    Collider* collider = nullptr;
    /// World position of the hit.
    glm::vec3 point{0.0f};
    /// Surface normal at the hit, unit length.
    glm::vec3 normal{0.0f};
    /// Distance from the ray origin, world units.
    float distance = 0.0f;

    /// The collider's body, nullptr for a static collider.
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine
