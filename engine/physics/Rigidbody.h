#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class ForceMode : int { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

/// Discrete steps only, or swept motion so that fast bodies do not pass through thin walls.
enum class CollisionDetectionMode : int {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};

/// Makes its object (with the colliders on it and on its descendants) a simulated body.
/// Dynamic bodies write their pose to the transform after each physics step; kinematic ones
/// follow their transform. Settled bodies sleep. Values set while the body is not in the world
/// (inactive, or made this frame) are applied when it enters.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    /// Mass in kilograms; above 0.
    float mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear damping per second, 0 and up.
    float drag() const { return drag_; }
    void SetDrag(float value);
    /// Angular damping per second, 0 and up.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    CollisionDetectionMode collisionDetectionMode() const { return ccdMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    /// World units per second.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    /// Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    /// Applies a force at the centre of mass (Force, Acceleration: over the next step;
    /// Impulse, VelocityChange: at once). Ignored by kinematic bodies.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// The same for a torque about the centre of mass.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    /// World pose of the body as last simulated.
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Moves a kinematic body (it pushes what it meets); teleports a dynamic one.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Discrete;
    // Kept while the body is out of the world, applied when it enters.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};
    glm::vec3 pendingTorque_{0.0f};
    glm::vec3 pendingTorqueImpulse_{0.0f};
    void* slot_ = nullptr;  // the world's record of this body; opaque here
};

}  // namespace engine
