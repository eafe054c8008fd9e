#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Where two colliders touch, as seen from the receiving collider.
struct ContactPoint {
    glm::vec3 point{0.0f};
    /// Points away from the other collider, towards the receiver.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Negative when the colliders overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What OnCollisionEnter receives: the other side of a new contact. Valid during the call only.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's body, nullptr when it is static.
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// Velocity of the other body relative to the receiver, world units per second.
    glm::vec3 relativeVelocity{0.0f};
    /// The first point of the contact.
    ContactPoint contact;
    int contactCount = 1;

    ContactPoint GetContact(int /*index*/) const { return contact; }
};

}  // namespace engine
