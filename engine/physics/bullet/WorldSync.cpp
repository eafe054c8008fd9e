/*
 * Carries poses between the scene and Bullet, keeps the pair filter's data current and runs the
 * step. Sync first builds what is dirty, then pushes into Bullet the entries whose transform
 * version differs from the one they noted. After the simulation, poses come back through
 * BodyMotionState, which notes the new version so that Bullet's own result is not taken for a move
 * by the scene. Parked entries are left behind until a ray that can see their layer brings them up
 * to date.
 */
#include "engine/physics/bullet/WorldImpl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

using namespace bullet;

void bullet::BodyMotionState::setWorldTransform(const btTransform& t) {
    pose = t;
    Transform* tr = entry->transform;
    tr->SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
    // Read after the write, which may raise the version. With the old number kept, the next Sync
    // would push the same pose back and wake the body again.
    entry->version = tr->version();
}

void PhysicsWorld::Impl::StampFilter(Entry* e) {
    btCollisionObject* o = e->object.get();
    if (!o) return;
    // A fixed entry without trigger or body gets 1 | 2 = 3. Two of those share the kFixed bit, so
    // the filter refuses the pair.
    o->setUserIndex(kOurs | (e->isFixed() ? kFixed : 0) | (e->trigger ? kTrigger : 0) |
                    (e->hasBody() ? kHasBody : 0));
    const Rigidbody* owner = e->ownerBody();
    const auto* ownerEntry = owner ? static_cast<const Entry*>(owner->slot_) : nullptr;
    // A body and the triggers it carries share one serial, by which the filter keeps them apart; 0
    // stands for no body and matches nothing.
    o->setUserIndex2(ownerEntry ? static_cast<int>(ownerEntry->serial) : 0);
    if (btBroadphaseProxy* proxy = o->getBroadphaseHandle()) {
        proxy->m_collisionFilterGroup = LayerGroup(e->layer);
        proxy->m_collisionFilterMask = static_cast<int>(collideMask[e->layer]);
    }
}

void PhysicsWorld::Impl::RefreshPairs(Entry* e) {
    btBroadphaseProxy* proxy = e->object->getBroadphaseHandle();
    if (!proxy) return;
    struct Remover final : btOverlapCallback {
        Impl* impl;
        btBroadphaseProxy* proxy;
        bool processOverlap(btBroadphasePair& pair) override {
            if (pair.m_pProxy0 != proxy && pair.m_pProxy1 != proxy) return false;
            return !impl->filter.needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
        }
    } remover;
    remover.impl = this;
    remover.proxy = proxy;
    broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&remover, &dispatcher);
    // A jump away and back makes the tree test the box afresh.
    const btVector3 far(1e7f, 1e7f, 1e7f);
    // Copied, because the first setAabb overwrites the box in the proxy.
    const btVector3 mn = proxy->m_aabbMin, mx = proxy->m_aabbMax;
    broadphase.setAabb(proxy, far, far + btVector3(1, 1, 1), &dispatcher);
    broadphase.setAabb(proxy, mn, mx, &dispatcher);
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject* o) {
    struct Waker final : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* p) override {
            auto* other = static_cast<btCollisionObject*>(p->m_clientObject);
            if (other != self && !other->isStaticOrKinematicObject() && !other->isActive())
                other->activate(true);
            return true;
        }
    } waker;
    waker.self = o;
    btVector3 mn, mx;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
    broadphase.aabbTest(mn, mx, waker);
}

// Both lists are moved out before they are walked, since the work can add to them; the loop runs
// until nothing new turns up. Colliders go first, so that a body is built once with all that
// joined it. A collider queued twice has a slot the second time and is skipped.
void PhysicsWorld::Impl::ProcessDirty() {
    while (!dirtyColliders.empty() || !dirtyBodies.empty()) {
        auto cols = std::move(dirtyColliders);
        dirtyColliders.clear();
        for (auto& ref : cols) {
            Collider* c = ref.get();
            if (!c || c->slot_ || !c->isActiveAndEnabled()) continue;
            AssignCollider(c);
        }
        auto bodies = std::move(dirtyBodies);
        dirtyBodies.clear();
        for (Entry* e : bodies) BuildBody(e);
    }
}

void PhysicsWorld::Impl::Sync() {
    ProcessDirty();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry* e = entries[i].get();
        if (!e->inWorld && !e->parked) continue;
        if (e->go->layer() != e->layer) {
            e->layer = e->go->layer();
            // Place decides by the new layer. If it parks the entry, there is no proxy left and
            // RefreshPairs returns at once.
            Place(e);
            StampFilter(e);
            RefreshPairs(e);
        }
        if (e->parked) continue;  // its pose catches up when a ray looks for it
        const std::uint64_t v = e->transform->version();
        if (v == e->version) continue;
        e->version = v;
        const WorldPose w = PoseOf(e->transform);
        if (ScaleChanged(w.scale, e->scale)) {
            // A new scale needs new shapes; contacts start afresh.
            if (e->kind == Entry::Kind::Body) {
                MarkBodyDirty(e);
            } else {
                Collider* c = e->colliders.front();
                DetachCollider(c);
                dirtyColliders.emplace_back(c);
                // At i = 0 the unsigned index wraps around, and the loop's ++i brings it back to
                // 0.
                --i;  // the slot now holds another entry
            }
            continue;
        }
        if (e->kind == Entry::Kind::Static) {
            // Wake what rests where it was and what lies where it goes; a layer that
            // touches nothing has nothing to wake.
            const bool touches = collideMask[e->layer] != 0;
            if (touches) WakeAround(e->object.get());
            e->object->setWorldTransform(ColliderPose(w, e->colliders.front()->Shape()));
            world.updateSingleAabb(e->object.get());
            if (touches) WakeAround(e->object.get());
            continue;
        }
        btRigidBody* r = e->rigid();
        const btTransform pose(ToBt(w.rotation), ToBt(w.position));
        // Bullet reads a kinematic body's pose from the motion state in the step, so setting the
        // object's transform alone would be undone.
        e->motion->pose = pose;
        r->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose, from which Bullet works out its
        // speed: moved by 0.1 in a step of 0.02, it pushes others at 5 units a second. A dynamic
        // one is simply put in its new place.
        if (!e->kinematic) r->setInterpolationWorldTransform(pose);
        r->activate(true);
        world.updateSingleAabb(r);
    }
    ProcessDirty();
}

void PhysicsWorld::Impl::RayTestParked(const btVector3& from, const btVector3& to, std::uint32_t mask,
                                       btCollisionWorld::RayResultCallback& cb) {
    auto seen = [mask](const Entry* e) { return e->parked && ((mask >> e->layer) & 1u); };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry* e = entries[i].get();
        if (!seen(e)) continue;
        const std::uint64_t v = e->transform->version();
        if (v == e->version) continue;
        const WorldPose w = PoseOf(e->transform);
        if (ScaleChanged(w.scale, e->scale)) {
            Collider* c = e->colliders.front();
            DetachCollider(c);
            dirtyColliders.emplace_back(c);
            --i;  // the slot now holds another entry
            continue;
        }
        e->version = v;
        e->object->setWorldTransform(ColliderPose(w, e->colliders.front()->Shape()));
    }
    ProcessDirty();  // rebuilt at their new scale, and parked again
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    // A second walk is needed, because rebuilt entries sit at other places in the list.
    for (auto& e : entries) {
        if (!seen(e.get())) continue;
        btCollisionObject* o = e->object.get();
        btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    Sync();
    contacts.SweepPairs(entries);
    // With 0 substeps Bullet takes one step of exactly dt and does not split or save up time.
    world.stepSimulation(dt, 0, dt);
    {
        bullet::ContactEvents::Muted muted(contacts);
        world.ReleasePredictive();
    }
    ++steps;
    contacts.Dispatch();
}

}  // namespace engine
