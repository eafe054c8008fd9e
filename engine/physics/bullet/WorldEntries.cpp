/*
 * Turns the scene's colliders and rigidbodies into entries, the Bullet objects of the world with
 * their bookkeeping. AssignCollider sends a collider to the entry of the nearest enabled rigidbody
 * above it or, for triggers and loose colliders, to a static entry of its own. Static entries are
 * built at once, while bodies are marked dirty and built later, when their colliders have
 * gathered. Components reach their entry through slot_, which has to be empty before a queued
 * collider is assigned again.
 */
#include "engine/physics/bullet/WorldImpl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

using namespace bullet;

// Serials start at 1, which leaves 0 free to mean no body in the pair filter. The entry remembers
// its place in the list so that DeleteEntry needs no search.
Entry* PhysicsWorld::Impl::NewEntry(Entry::Kind kind, GameObject* go) {
    auto e = std::make_unique<Entry>();
    e->kind = kind;
    e->serial = nextSerial++;
    e->go = go;
    e->transform = go->transform();
    e->layer = go->layer();
    e->index = static_cast<int>(entries.size());
    entries.push_back(std::move(e));
    return entries.back().get();
}

// Fills the gap with the last entry: of five entries, deleting index 1 puts the one from index 4
// there. The order of the list is not kept, and a loop that deletes at i must look at i again.
void PhysicsWorld::Impl::DeleteEntry(Entry* e) {
    RemoveFromWorld(e);
    if (e->dirty) std::erase(dirtyBodies, e);
    const int i = e->index;
    const int last = static_cast<int>(entries.size()) - 1;
    if (i != last) {
        std::swap(entries[i], entries[last]);
        entries[i]->index = i;
    }
    entries.pop_back();
}

void PhysicsWorld::Impl::AddToWorld(Entry* e) {
    if (e->inWorld || e->parked || !e->object) return;
    // Adding the object creates its proxy and can run the pair filter right away, so the user
    // indices it reads are stamped first. Group and mask go in with the add call, as there is no
    // proxy to write them to yet.
    StampFilter(e);
    if (Parks(e)) {
        e->parked = true;
        return;
    }
    const int group = LayerGroup(e->layer), mask = static_cast<int>(collideMask[e->layer]);
    if (auto* rb = e->rigid())
        world.addRigidBody(rb, group, mask);
    else
        world.addCollisionObject(e->object.get(), group, mask);
    e->inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(Entry* e) {
    e->parked = false;
    if (!e->inWorld) return;
    // Leaving the world is not the end of a contact: nothing is reported.
    {
        bullet::ContactEvents::Muted muted(contacts);
        world.removeCollisionObject(e->object.get());
    }
    e->inWorld = false;
    contacts.MarkStale();
}

// The parked flag is cleared before AddToWorld, which refuses parked entries, and set after
// RemoveFromWorld, which clears it.
void PhysicsWorld::Impl::Place(Entry* e) {
    if (!e->object || Parks(e) == e->parked) return;
    if (e->parked) {
        // Joins at its last pose; the next sync moves it (its version is stale).
        e->parked = false;
        AddToWorld(e);
        return;
    }
    if (!e->inWorld) return;
    RemoveFromWorld(e);
    e->parked = true;
}

void PhysicsWorld::Impl::MarkBodyDirty(Entry* e) {
    if (e->dirty) return;
    e->dirty = true;
    dirtyBodies.push_back(e);
}

// The nearest enabled rigidbody wins, starting at the collider's own object; a disabled one is
// passed over, so the collider can belong to a body further up.
Rigidbody* PhysicsWorld::Impl::FindOwner(const Collider* c) {
    for (GameObject* g = c->gameObject(); g; g = g->parent()) {
        Rigidbody* rb = g->GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

Entry* PhysicsWorld::Impl::BodyEntry(Rigidbody* rb) {
    if (rb->slot_) return static_cast<Entry*>(rb->slot_);
    Entry* e = NewEntry(Entry::Kind::Body, rb->gameObject());
    e->body = rb;
    rb->slot_ = e;
    MarkBodyDirty(e);
    // Colliders that came up before the body was there join it now.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
        // A collider below a nested rigidbody belongs to that one, and triggers keep entries of
        // their own.
        if (!c->isActiveAndEnabled() || c->isTrigger() || FindOwner(c) != rb) continue;
        if (c->slot_) DetachCollider(c);
        JoinBody(e, c);
    }
    return e;
}

void PhysicsWorld::Impl::JoinBody(Entry* e, Collider* c) {
    if (std::find(e->colliders.begin(), e->colliders.end(), c) == e->colliders.end())
        e->colliders.push_back(c);
    c->slot_ = e;
    MarkBodyDirty(e);
}

void PhysicsWorld::Impl::AssignCollider(Collider* c) {
    Rigidbody* rb = FindOwner(c);
    if (rb && !c->isTrigger()) {
        Entry* e = BodyEntry(rb);
        // BodyEntry may have joined this collider already while making a new entry.
        if (!c->slot_) JoinBody(e, c);
        return;
    }
    Entry* e = NewEntry(Entry::Kind::Static, c->gameObject());
    e->colliders.push_back(c);
    e->trigger = c->isTrigger();
    e->attached = rb;
    c->slot_ = e;
    c->childIndex_ = -1;
    // StampFilter, reached through BuildStatic, takes the serial from the owner's slot, so the
    // body's entry is made first.
    if (rb) BodyEntry(rb)->attachedTriggers.push_back(e);
    BuildStatic(e);
}

// A static entry dies with its collider. A body's entry stays even when it loses its last one; the
// rebuild then leaves it without an object.
void PhysicsWorld::Impl::DetachCollider(Collider* c) {
    auto* e = static_cast<Entry*>(c->slot_);
    c->slot_ = nullptr;
    c->childIndex_ = -1;
    if (!e) return;
    if (e->kind == Entry::Kind::Static) {
        if (e->attached && e->attached->slot_)
            std::erase(static_cast<Entry*>(e->attached->slot_)->attachedTriggers, e);
        DeleteEntry(e);
        return;
    }
    std::erase(e->colliders, c);
    MarkBodyDirty(e);
}

void PhysicsWorld::Impl::DeleteBody(Rigidbody* rb) {
    auto* e = static_cast<Entry*>(rb->slot_);
    if (!e) return;
    // The velocities move back to the rigidbody, from where BuildBody takes them for the next
    // object.
    if (auto* r = e->rigid(); r && e->inWorld) {
        rb->velocity_ = ToGlm(r->getLinearVelocity());
        rb->angularVelocity_ = ToGlm(r->getAngularVelocity());
    }
    rb->slot_ = nullptr;
    RemoveFromWorld(e);
    // Its colliders stay: they become static or join a body further up.
    for (Collider* c : e->colliders) {
        c->slot_ = nullptr;
        c->childIndex_ = -1;
        if (c->isActiveAndEnabled()) dirtyColliders.emplace_back(c);
    }
    e->colliders.clear();
    for (Entry* t : e->attachedTriggers) {
        t->attached = nullptr;
        for (Collider* c : t->colliders) dirtyColliders.emplace_back(c);
    }
    auto triggers = std::move(e->attachedTriggers);
    for (Entry* t : triggers) {
        for (Collider* c : t->colliders) c->slot_ = nullptr;
        DeleteEntry(t);
    }
    DeleteEntry(e);
}

void PhysicsWorld::Impl::ApplyMaterial(Entry* e) {
    if (!e->object || e->colliders.empty()) return;
    static const PhysicsMaterial kDefault;
    const auto& m = e->colliders.front()->sharedMaterial();
    const PhysicsMaterial& mat = m ? *m : kDefault;
    e->object->setFriction(mat.dynamicFriction);
    e->object->setRestitution(mat.bounciness);
    e->frictionCombine = mat.frictionCombine;
    e->bounceCombine = mat.bounceCombine;
}

void PhysicsWorld::Impl::BuildStatic(Entry* e) {
    Collider* c = e->colliders.front();
    const Collider::ShapeDesc d = c->Shape();
    const WorldPose pose = PoseOf(c->transform());
    e->scale = pose.scale;
    e->shapes.clear();
    auto shape = shapes.Shared(d, e->scale, false, c->name());
    if (!shape) return;  // a mesh collider without triangles: nothing to collide with
    e->shape = shape.get();
    e->shapes.push_back(std::move(shape));
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(e->shape);
    obj->setUserPointer(e);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (e->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setWorldTransform(ColliderPose(pose, d));
    // Plain static colliders rest, so sleeping bodies on them cost nothing; a trigger
    // carried by a body keeps testing.
    obj->forceActivationState(e->attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    e->object = std::move(obj);
    e->version = e->transform->version();
    e->layer = e->go->layer();
    ApplyMaterial(e);
    AddToWorld(e);
}

// Makes the Bullet object from scratch, whatever changed. Without a usable shape it returns early
// with no object, and forces waiting on the rigidbody stay there for a later build.
void PhysicsWorld::Impl::BuildBody(Entry* e) {
    Rigidbody* rb = e->body;
    e->dirty = false;
    // A new btRigidBody starts at rest, so the speed of the old one is saved before it goes.
    if (auto* r = e->rigid(); r && e->inWorld) {
        rb->velocity_ = ToGlm(r->getLinearVelocity());
        rb->angularVelocity_ = ToGlm(r->getAngularVelocity());
    }
    RemoveFromWorld(e);
    e->object.reset();
    e->shapes.clear();
    e->shape = nullptr;
    e->compound = false;
    if (e->colliders.empty()) return;

    const Transform* bt = e->transform;
    const WorldPose bodyPose = PoseOf(bt);
    const glm::quat bodyRot = bodyPose.rotation;
    const glm::vec3 bodyPos = bodyPose.position;
    e->scale = bodyPose.scale;
    const glm::quat inv = glm::inverse(bodyRot);

    Collider* only = e->colliders.size() == 1 ? e->colliders.front() : nullptr;
    // A single collider on the body's own object with no centre offset sits exactly at the body's
    // origin and needs no compound around it.
    const bool direct = only && only->gameObject() == e->go && only->Shape().center == glm::vec3(0.0f);
    if (direct) {
        auto s = shapes.Shared(only->Shape(), e->scale, true, only->name());
        if (!s) return;
        e->shape = s.get();
        e->shapes.push_back(std::move(s));
        only->childIndex_ = 0;
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(e->colliders.size()));
        std::vector<Collider*> used;
        for (Collider* c : e->colliders) {
            const Collider::ShapeDesc d = c->Shape();
            const WorldPose cw = PoseOf(c->transform());
            auto s = shapes.Shared(d, cw.scale, true, c->name());
            if (!s) {
                c->childIndex_ = -1;
                continue;
            }
            // Scale goes into the child's shape and centre, not into the compound. With an
            // unrotated body at x = 10 and a collider at x = 12, centre 0.5 and scale 2, cp is 12
            // + 1 = 13 and the local offset 3.
            const glm::vec3 cp = cw.position + cw.rotation * (d.center * cw.scale);
            btTransform local(ToBt(inv * cw.rotation), ToBt(inv * (cp - bodyPos)));
            // Counts the children really added: if the second of three colliders has no shape, the
            // indices are 0, -1 and 1. Trimming the collider list below keeps it in the same order
            // as the children.
            c->childIndex_ = static_cast<int>(used.size());
            compound->addChildShape(local, s.get());
            e->shapes.push_back(std::move(s));
            used.push_back(c);
        }
        if (used.empty()) return;
        e->colliders = std::move(used);
        e->shape = compound.get();
        e->shapes.push_back(std::move(compound));
        e->compound = true;
    }

    e->motion = std::make_unique<BodyMotionState>();
    e->motion->entry = e;
    // btRigidBody asks the motion state for its pose on construction, so the pose has to be there
    // before.
    e->motion->pose = btTransform(ToBt(bodyRot), ToBt(bodyPos));
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, e->motion.get(), e->shape);
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(e);
    e->object = std::move(body);
    e->version = bt->version();
    e->layer = e->go->layer();
    ApplyMaterial(e);
    // Comes before AddToWorld, because addRigidBody gives the world's gravity to a dynamic body
    // unless the flag against it is already set.
    ApplyBodySettings(e, true);
    AddToWorld(e);
    btRigidBody* r = e->rigid();
    if (!e->kinematic) {
        r->setLinearVelocity(ToBt(rb->velocity_));
        r->setAngularVelocity(ToBt(rb->angularVelocity_));
        if (rb->pendingForce_ != glm::vec3(0.0f)) r->applyCentralForce(ToBt(rb->pendingForce_));
        if (rb->pendingTorque_ != glm::vec3(0.0f)) r->applyTorque(ToBt(rb->pendingTorque_));
        // A torque impulse changes the angular velocity at once, so it follows the assignment
        // above, which would wipe it out.
        if (rb->pendingTorqueImpulse_ != glm::vec3(0.0f))
            r->applyTorqueImpulse(ToBt(rb->pendingTorqueImpulse_));
    }
    // Cleared for a kinematic body too, so that old forces do not strike once it becomes dynamic.
    rb->pendingForce_ = rb->pendingTorque_ = rb->pendingTorqueImpulse_ = glm::vec3(0.0f);
}

void PhysicsWorld::Impl::ApplyBodySettings(Entry* e, bool fresh) {
    btRigidBody* r = e->rigid();
    Rigidbody* rb = e->body;
    if (!r) return;
    const bool wasKinematic = e->kinematic;
    e->kinematic = rb->isKinematic_;
    int flags = r->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (e->kinematic) {
        r->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        // Bullet takes zero mass as static, so a dynamic body keeps at least a tiny one.
        const float mass = std::max(rb->mass_, 1e-6f);
        btVector3 inertia(0, 0, 0);
        e->shape->calculateLocalInertia(mass, inertia);
        r->setMassProps(mass, inertia);
    }
    // For zero mass setMassProps raises the static flag. The flags were computed before that, so
    // writing them now leaves a kinematic body without it.
    r->setCollisionFlags(flags);
    r->updateInertiaTensor();
    r->setDamping(std::clamp(rb->drag_, 0.0f, 1.0f), std::clamp(rb->angularDrag_, 0.0f, 1.0f));
    if (rb->useGravity_ && !e->kinematic) {
        r->setFlags(r->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // setGravity turns the acceleration into a force with the body's mass, which has to be set
        // by now.
        r->setGravity(ToBt(gravity));
    } else {
        r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r->setGravity(btVector3(0, 0, 0));
    }
    if (rb->ccdMode_ != CollisionDetectionMode::Discrete && !e->kinematic) {
        btVector3 mn, mx;
        e->shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 ext = (mx - mn) * 0.5f;
        // For bounds of 0.2 by 1 by 1, half is 0.1: the sweep starts above 0.05 of movement in a
        // step, with a sphere of radius 0.08.
        const float half = std::min({ext.x(), ext.y(), ext.z()});
        r->setCcdMotionThreshold(half * kCcdThresholdFactor);
        r->setCcdSweptSphereRadius(half * kCcdSweptRadiusFactor);
    } else {
        r->setCcdMotionThreshold(0);
        r->setCcdSweptSphereRadius(0);
    }
    // Bullet derives a kinematic body's speed from the way between its interpolation pose and its
    // motion state's pose. With both at the current pose, the switch itself causes no movement.
    if (e->kinematic && !wasKinematic) {
        r->setLinearVelocity(btVector3(0, 0, 0));
        r->setAngularVelocity(btVector3(0, 0, 0));
        r->setInterpolationWorldTransform(r->getWorldTransform());
        e->motion->pose = r->getWorldTransform();
    }
    r->activate(true);
    if (!fresh && e->inWorld && wasKinematic != e->kinematic) {
        StampFilter(e);
        RefreshPairs(e);
    }
}

}  // namespace engine
