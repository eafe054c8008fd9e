/*
 * Holds a body's settings and forwards changes to the physics world. Setters store the value first
 * and then notify the world, which reads it back from the component. Most calls use Find, so they
 * work without a world and do not create one; OnEnable and the force calls use Current, which
 * makes it if needed. Velocity and pose come from the world while the body is in it, and otherwise
 * from the stored fields or the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
void Changed(Rigidbody* rb) {
    if (auto* w = PhysicsWorld::Find()) w->BodySettingsChanged(rb);
}
}  // namespace

Rigidbody::~Rigidbody() {
    // A slot still set means the world has a record pointing at this object, which must go before
    // the memory does.
    if (slot_)
        if (auto* w = PhysicsWorld::Find()) w->BodyDisabled(this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().BodyEnabled(this);
}

void Rigidbody::OnDisable() {
    if (auto* w = PhysicsWorld::Find()) w->BodyDisabled(this);
}

void Rigidbody::SetMass(float kg) {
    // Bullet treats mass 0 as a static body, so zero, negative and NaN values become a tiny
    // positive mass.
    mass_ = kg > 0 ? kg : 1e-6f;
    Changed(this);
}

void Rigidbody::SetDrag(float value) {
    drag_ = value < 0 ? 0 : value;
    Changed(this);
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = value < 0 ? 0 : value;
    Changed(this);
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity_ == value) return;
    useGravity_ = value;
    Changed(this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    // Cleared before the world is told, so that it finds a body at rest if it reads the stored
    // velocities.
    if (value) velocity_ = angularVelocity_ = glm::vec3(0.0f);
    Changed(this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (ccdMode_ == mode) return;
    ccdMode_ = mode;
    Changed(this);
}

glm::vec3 Rigidbody::velocity() const {
    auto* w = PhysicsWorld::Find();
    return w ? w->BodyVelocity(this, false) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (auto* w = PhysicsWorld::Find())
        w->SetBodyVelocity(this, v, false);
    else
        velocity_ = v;
}

glm::vec3 Rigidbody::angularVelocity() const {
    auto* w = PhysicsWorld::Find();
    return w ? w->BodyVelocity(this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& v) {
    if (auto* w = PhysicsWorld::Find())
        w->SetBodyVelocity(this, v, true);
    else
        angularVelocity_ = v;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    auto& w = PhysicsWorld::Current();
    switch (mode) {
        case ForceMode::Force:
            w.AddBodyForce(this, force, false, false);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels the later division. A VelocityChange of 3 on a mass of 2
            // is sent as impulse 6, and 6 / 2 gives 3 again.
            w.AddBodyForce(this, force * mass_, false, false);
            break;
        case ForceMode::Impulse:
            w.AddBodyForce(this, force, false, true);
            break;
        case ForceMode::VelocityChange:
            w.AddBodyForce(this, force * mass_, false, true);
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    auto& w = PhysicsWorld::Current();
    // Two flags cover the four modes: `impulse` selects at once or over the step, `scaled` whether
    // the value is multiplied by the mass.
    const bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    const bool scaled = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    w.AddBodyForce(this, scaled ? torque * mass_ : torque, true, impulse);
}

glm::vec3 Rigidbody::position() const {
    glm::vec3 p;
    glm::quat q;
    // `p` is set only when BodyPose succeeds; a body outside the world reports its transform.
    if (auto* w = PhysicsWorld::Find(); w && w->BodyPose(this, p, q)) return p;
    return transform()->position();
}

glm::quat Rigidbody::rotation() const {
    glm::vec3 p;
    glm::quat q;
    if (auto* w = PhysicsWorld::Find(); w && w->BodyPose(this, p, q)) return q;
    return transform()->rotation();
}

// Only the transform changes here. The world takes it over at its next sync, so position() gives
// the old pose until then for a body in the world.
void Rigidbody::MovePosition(const glm::vec3& p) {
    transform()->SetPosition(p);
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    transform()->SetRotation(q);
}

bool Rigidbody::IsSleeping() const {
    auto* w = PhysicsWorld::Find();
    return w && w->BodySleeping(this);
}

void Rigidbody::WakeUp() {
    if (auto* w = PhysicsWorld::Find()) w->SetBodySleeping(this, false);
}

// Has no effect on a body outside the world, and nothing is remembered for when it enters.
void Rigidbody::Sleep() {
    if (auto* w = PhysicsWorld::Find()) w->SetBodySleeping(this, true);
}

}  // namespace engine
