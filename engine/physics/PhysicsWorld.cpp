/*
 * Fronts the Bullet world held in Impl: components report changes and callers query through these
 * methods, while stepping and syncing are passed on to Impl. Collider changes are queued, whereas
 * body settings, velocities and forces go straight to Bullet when the body has a record in the
 * world. That record is an Entry reached through the component's slot_, which may be null, so the
 * body methods fall back to values stored on the Rigidbody or do nothing. Raycast syncs first, so
 * it sees transforms moved since the last step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/WorldImpl.h"

namespace engine {

using namespace bullet;

// All mask bits start set, so every pair of layers collides until IgnoreLayerCollision clears it.
PhysicsWorld::Impl::Impl() {
    collideMask.fill(~0u);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(gravity));
    // Sleeping and static bodies keep their boxes; the sync updates the ones it moves.
    world.setForceUpdateAllAabbs(false);
}

// Contacts are muted first, because removing objects from Bullet ends their contacts and would
// report them during teardown. Each component's slot_ is then cleared, so one that outlives the
// world does not keep a pointer to a freed Entry.
PhysicsWorld::Impl::~Impl() {
    contacts.MuteForever();
    world.ReleasePredictive();
    for (auto& e : entries) {
        if (e->inWorld) world.removeCollisionObject(e->object.get());
        e->inWorld = false;
        for (Collider* c : e->colliders) c->slot_ = nullptr;
        if (e->body) e->body->slot_ = nullptr;
    }
    // Cleared here in the body, while the other members of Impl still exist for whatever the
    // entries release.
    entries.clear();
}

// ---- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    Engine::Current().AddHooks(this);
}

PhysicsWorld::~PhysicsWorld() {
    // The engine may already be gone at this point, and then there is no hook list to leave.
    if (Engine::Exists()) Engine::Current().RemoveHooks(this);
}

void PhysicsWorld::FixedStep(float dt) {
    // A zero, negative or NaN dt fails this test, so no step is run.
    if (dt > 0) impl_->Step(dt);
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    for (auto& e : impl_->entries)
        if (auto* r = e->rigid(); r && e->inWorld && !r->isStaticOrKinematicObject()) r->activate(true);
}

// Returns false for a zero direction, a distance that is not positive (NaN included), or no hit;
// in these cases `hit` keeps its old contents. An infinite maxDistance is cut to kMaxRayLength so
// that the end point stays finite.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    impl_->Sync();
    if (ray.direction == glm::vec3(0.0f) || !(maxDistance > 0)) return false;
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
    struct Closest final : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        std::uint32_t mask = ~0u;
        int child = -1;
        // Replaces Bullet's group and mask test with the entry's layer bit: layer 3 passes when
        // bit 3 of the mask is set. Objects without an Entry are skipped, and the trigger flag
        // plays no part.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Entry* e = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return e && ((mask >> e->layer) & 1u);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            // For a compound shape Bullet passes the child's index in m_triangleIndex; for a
            // triangle mesh it is a triangle number, which ColliderAt ignores on static entries.
            // It is stored with each accepted hit, so it stays matched to the closest one.
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    } cb(from, to);
    cb.mask = static_cast<std::uint32_t>(layerMask);
    impl_->world.rayTest(from, to, cb);
    // Parked entries are not in Bullet's world, so rayTest cannot find them. Passing the same
    // callback carries over the closest fraction so far, and with it the nearest hit across both
    // tests.
    impl_->RayTestParked(from, to, cb.mask, cb);
    if (!cb.hasHit()) return false;
    const Entry* e = EntryOf(cb.m_collisionObject);
    if (!e) return false;
    hit.collider = e->ColliderAt(cb.child);
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // The fraction runs from 0 at the origin to 1 at the end: a ray of length 100 hit at 0.25
    // gives 25.
    hit.distance = length * cb.m_closestHitFraction;
    return hit.collider != nullptr;
}

// Keeps the mask table symmetric: ignoring layers 3 and 5 clears bit 5 of m[3] and bit 3 of m[5].
// If the setting does not change, existing entries are left alone.
void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    assert(layer1 >= 0 && layer1 < 32 && layer2 >= 0 && layer2 < 32 && "Layers are 0..31");
    auto& m = impl_->collideMask;
    const bool was = GetIgnoreLayerCollision(layer1, layer2);
    if (ignore) {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    } else {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    }
    if (was == ignore) return;
    std::vector<Entry*> touched;
    for (auto& e : impl_->entries)
        if ((e->inWorld || e->parked) && (e->layer == layer1 || e->layer == layer2))
            touched.push_back(e.get());
    for (Entry* e : touched) impl_->Place(e);
    for (Entry* e : touched) impl_->StampFilter(e);  // all masks first: refreshing reads both sides
    for (Entry* e : touched) impl_->RefreshPairs(e);
}

// Reading one side is enough because IgnoreLayerCollision writes both. The layers must be 0..31;
// they are not checked here.
bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    return !((impl_->collideMask[layer1] >> layer2) & 1u);
}

PhysicsWorld::Stats PhysicsWorld::GetStats() const {
    Stats s;
    for (auto& e : impl_->entries) {
        // Parked entries still count as part of the scene; entries that are neither parked nor in
        // the world are left out.
        if (!e->inWorld && !e->parked) continue;
        if (e->kind == Entry::Kind::Static) {
            (e->trigger ? s.triggers : s.staticColliders)++;
            continue;
        }
        (e->kinematic ? s.kinematicBodies : s.dynamicBodies)++;
        if (e->object->getActivationState() == ISLAND_SLEEPING) ++s.sleepingBodies;
    }
    s.cachedShapes = impl_->shapes.size();
    s.cachedMeshes = impl_->shapes.meshCount();
    auto& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i)
        s.contactPairs += d.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    return s;
}

std::uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

// Only queues the collider, so several can be enabled before any Bullet work is done.
void PhysicsWorld::ColliderEnabled(Collider* c) {
    impl_->dirtyColliders.emplace_back(c);
}

void PhysicsWorld::ColliderDisabled(Collider* c) {
    impl_->DetachCollider(c);
}

// Drops the current record and queues the collider to be built again. An inactive one is just
// detached.
void PhysicsWorld::ColliderChanged(Collider* c) {
    impl_->DetachCollider(c);
    if (c->isActiveAndEnabled()) impl_->dirtyColliders.emplace_back(c);
}

void PhysicsWorld::MaterialChanged(Collider* c) {
    if (auto* e = static_cast<Entry*>(c->slot_)) impl_->ApplyMaterial(e);
}

void PhysicsWorld::BodyEnabled(Rigidbody* rb) {
    impl_->BodyEntry(rb);
}

void PhysicsWorld::BodyDisabled(Rigidbody* rb) {
    impl_->DeleteBody(rb);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody* rb) {
    auto* e = static_cast<Entry*>(rb->slot_);
    if (e && e->rigid()) impl_->ApplyBodySettings(e, false);
}

// Bullet holds the current value while the body is in the world; otherwise the component's stored
// one is returned.
glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody* rb, bool angular) const {
    auto* e = static_cast<const Entry*>(rb->slot_);
    if (e && e->rigid() && e->inWorld)
        return ToGlm(angular ? e->rigid()->getAngularVelocity() : e->rigid()->getLinearVelocity());
    return angular ? rb->angularVelocity_ : rb->velocity_;
}

// The component's copy is written in every case, so the value is there when the body is out of the
// world. A kinematic body gets no further than that. A zero velocity does not wake a sleeping
// body.
void PhysicsWorld::SetBodyVelocity(Rigidbody* rb, const glm::vec3& v, bool angular) {
    (angular ? rb->angularVelocity_ : rb->velocity_) = v;
    auto* e = static_cast<Entry*>(rb->slot_);
    if (!e || !e->rigid() || !e->inWorld || e->kinematic) return;
    if (angular)
        e->rigid()->setAngularVelocity(ToBt(v));
    else
        e->rigid()->setLinearVelocity(ToBt(v));
    if (v != glm::vec3(0.0f)) e->rigid()->activate(true);
}

void PhysicsWorld::AddBodyForce(Rigidbody* rb, const glm::vec3& v, bool torque, bool impulse) {
    if (rb->isKinematic_) return;
    auto* e = static_cast<Entry*>(rb->slot_);
    btRigidBody* r = e && e->inWorld ? e->rigid() : nullptr;
    // Without a body in the world, a linear impulse goes straight into the stored velocity: 10 on
    // a mass of 2 adds 5. Forces and torques accumulate for later, as does a torque impulse, since
    // turning it into angular velocity needs the inertia and not just the mass.
    if (!r) {
        if (!torque && impulse)
            rb->velocity_ += v / std::max(rb->mass_, 1e-6f);
        else if (!torque)
            rb->pendingForce_ += v;
        else if (impulse)
            rb->pendingTorqueImpulse_ += v;
        else
            rb->pendingTorque_ += v;
        return;
    }
    // Woken first, because Bullet does not integrate sleeping bodies and the push would have no
    // visible effect.
    r->activate(true);
    if (!torque)
        impulse ? r->applyCentralImpulse(ToBt(v)) : r->applyCentralForce(ToBt(v));
    else
        impulse ? r->applyTorqueImpulse(ToBt(v)) : r->applyTorque(ToBt(v));
}

// On false the outputs are untouched, and the caller has to get the pose elsewhere.
bool PhysicsWorld::BodyPose(const Rigidbody* rb, glm::vec3& position, glm::quat& rotation) const {
    auto* e = static_cast<const Entry*>(rb->slot_);
    if (!e || !e->rigid() || !e->inWorld) return false;
    const btTransform& t = e->rigid()->getWorldTransform();
    position = ToGlm(t.getOrigin());
    rotation = ToGlm(t.getRotation());
    return true;
}

bool PhysicsWorld::BodySleeping(const Rigidbody* rb) const {
    auto* e = static_cast<const Entry*>(rb->slot_);
    return e && e->rigid() && e->inWorld && e->rigid()->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetBodySleeping(Rigidbody* rb, bool sleeping) {
    auto* e = static_cast<Entry*>(rb->slot_);
    btRigidBody* r = e && e->inWorld ? e->rigid() : nullptr;
    if (!r) return;
    if (!sleeping) {
        r->activate(true);
        return;
    }
    // Velocities are cleared before sleeping, or the body would resume its old motion when woken.
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    r->setActivationState(ISLAND_SLEEPING);
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider* c) const {
    return Impl::BodyOf(c);
}

}  // namespace engine
