/*
 * Links a collider's life cycle and property changes to the physics world, which holds the record
 * behind slot_. Enabling uses Current, while the other paths use Find and do nothing when it
 * returns no world. The RaycastHit accessors here go through the hit collider and give nullptr
 * without one.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // A remaining slot means the world still has a record pointing at this object, which must go
    // before the memory does.
    if (slot_)
        if (auto* w = PhysicsWorld::Find()) w->ColliderDisabled(this);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().ColliderEnabled(this);
}

void Collider::OnDisable() {
    if (auto* w = PhysicsWorld::Find()) w->ColliderDisabled(this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicsMaterial> material) {
    material_ = std::move(material);
    if (auto* w = PhysicsWorld::Find()) w->MaterialChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    auto* w = PhysicsWorld::Find();
    return w ? w->AttachedBody(this) : nullptr;
}

void Collider::ShapeChanged() {
    // A collider that is neither active nor recorded has nothing to update in the world.
    if (!isActiveAndEnabled() && !slot_) return;
    if (auto* w = PhysicsWorld::Find()) w->ColliderChanged(this);
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine
