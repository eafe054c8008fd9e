#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

/// The engine's physics service: one Bullet world, stepped once per fixed step. Made on first
/// use through Engine::Current().Get<PhysicsWorld>() and destroyed with the engine.
/// Deterministic: the same scene and inputs give the same poses (one thread, ordered events).
class PhysicsWorld final : public FrameHooks {
public:
    /// Counts for tests and benchmarks.
    struct Stats {
        int dynamicBodies = 0;
        int kinematicBodies = 0;
        int sleepingBodies = 0;
        int staticColliders = 0;
        int triggers = 0;
        /// Touching shape pairs (contacts and trigger overlaps) right now.
        int contactPairs = 0;
        /// Entries of the shared-shape cache and triangle meshes held for shapes.
        int cachedShapes = 0;
        int cachedMeshes = 0;
    };

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One step of `dt` seconds: sync, simulate, write poses back, report contacts.
    void FixedStep(float dt) override;

    /// Brings the world up to date with the scene: new, changed, moved and removed colliders.
    void SyncTransforms();

    /// Units per second squared.
    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);

    /// See Physics::Raycast.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);

    /// See Physics::IgnoreLayerCollision; pairs already touching are re-examined at once.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    /// Counts over what is in the world now.
    Stats GetStats() const;
    /// Steps simulated so far.
    std::uint64_t stepCount() const;

    // Called by the components: registration, changes, and reads of bodies that are in the
    // world (values of bodies out of it stay on the component).
    void ColliderEnabled(Collider* c);
    void ColliderDisabled(Collider* c);
    void ColliderChanged(Collider* c);
    void MaterialChanged(Collider* c);
    void BodyEnabled(Rigidbody* rb);
    void BodyDisabled(Rigidbody* rb);
    /// Mass, drag, gravity, kinematic or detection mode changed.
    void BodySettingsChanged(Rigidbody* rb);
    glm::vec3 BodyVelocity(const Rigidbody* rb, bool angular) const;
    void SetBodyVelocity(Rigidbody* rb, const glm::vec3& v, bool angular);
    /// `v` is a force or torque (over the next step), or with `impulse` an impulse applied at once.
    void AddBodyForce(Rigidbody* rb, const glm::vec3& v, bool torque, bool impulse);
    bool BodyPose(const Rigidbody* rb, glm::vec3& position, glm::quat& rotation) const;
    bool BodySleeping(const Rigidbody* rb) const;
    void SetBodySleeping(Rigidbody* rb, bool sleeping);
    Rigidbody* AttachedBody(const Collider* c) const;

    /// The world of the live engine, made if needed.
    static PhysicsWorld& Current() { return Engine::Current().Get<PhysicsWorld>(); }
    /// The world of the live engine if one was made (nullptr without an engine).
    static PhysicsWorld* Find() {
        return Engine::Exists() ? Engine::Current().Find<PhysicsWorld>() : nullptr;
    }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
