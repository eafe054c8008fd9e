#pragma once
// The physics world's Bullet side. Its parts: PhysicsWorld.cpp (the world and its public
// calls), WorldEntries.cpp (entries: made, joined, built, deleted), WorldSync.cpp (filtering,
// the sync with the scene, the step), ShapeCache (shapes) and ContactEvents (contacts).
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/ContactEvents.h"
#include "engine/physics/bullet/Entry.h"
#include "engine/physics/bullet/ShapeCache.h"

namespace engine {

namespace bullet {

// Ray casts are clamped to this length: Bullet's tree walk needs finite end points.
constexpr float kMaxRayLength = 1.0e5f;
// Continuous detection: sweep when a step moves a body more than this part of its smallest
// half extent, with a sphere of this part of it.
constexpr float kCcdThresholdFactor = 0.5f;
constexpr float kCcdSweptRadiusFactor = 0.8f;

/// The dynamics world, with a way to drop the speculative contacts of the last step: they
/// point at bodies that may leave the world before the next step.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void ReleasePredictive() { releasePredictiveContacts(); }
};

}  // namespace bullet

struct PhysicsWorld::Impl {
    using Entry = bullet::Entry;

    // What the pair filter reads without touching the entries: flags in each object's user
    // index, the serial of the body it belongs to in its second user index, and the layer in
    // its proxy's group and mask (1 << layer, and the layers it collides with).
    static constexpr int kOurs = 1, kFixed = 2, kTrigger = 4, kHasBody = 8;

    struct Filter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
            const int fa = a->getUserIndex(), fb = b->getUserIndex();
            if (!(fa & fb & kOurs)) return false;
            if (a->getUserIndex2() != 0 && a->getUserIndex2() == b->getUserIndex2())
                return false;                                              // one body
            if ((fa | fb) & kTrigger) return ((fa | fb) & kHasBody) != 0;  // triggers need a body
            return !(fa & fb & kFixed);  // static and kinematic things do not touch each other
        }
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    bullet::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    bullet::ShapeCache shapes;  // before the entries, which hold its shapes
    bullet::Entries entries;
    std::vector<Ref<Collider>> dirtyColliders;
    std::vector<Entry*> dirtyBodies;
    bullet::ContactEvents contacts;
    std::array<std::uint32_t, 32> collideMask{};
    std::uint32_t nextSerial = 1;
    std::uint64_t steps = 0;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    Impl();
    ~Impl();

    /// The entries of a collider and of a body (nullptr when out of the world).
    static Entry* SlotOf(const Collider* c) { return static_cast<Entry*>(c->slot_); }
    static Entry* SlotOf(const Rigidbody* rb) { return static_cast<Entry*>(rb->slot_); }
    static Rigidbody* BodyOf(const Collider* c) {
        const Entry* e = SlotOf(c);
        return e ? e->ownerBody() : nullptr;
    }

    // ---- Entries (WorldEntries.cpp) ------------------------------------------------------
    Entry* NewEntry(Entry::Kind kind, GameObject* go);
    void DeleteEntry(Entry* e);
    void AddToWorld(Entry* e);
    void RemoveFromWorld(Entry* e);
    /// A static entry whose layer touches nothing is parked out of the world, others join it.
    bool Parks(const Entry* e) const { return e->kind == Entry::Kind::Static && collideMask[e->layer] == 0; }
    /// Parks or un-parks an entry after its layer or the layer matrix changed.
    void Place(Entry* e);
    /// Brings the parked entries a ray with `mask` can see up to date and tests them.
    void RayTestParked(const btVector3& from, const btVector3& to, std::uint32_t mask,
                       btCollisionWorld::RayResultCallback& cb);
    void MarkBodyDirty(Entry* e);
    static Rigidbody* FindOwner(const Collider* c);
    Entry* BodyEntry(Rigidbody* rb);
    void JoinBody(Entry* e, Collider* c);
    void AssignCollider(Collider* c);
    /// Takes a collider out of its entry; it is re-assigned at the next sync if still enabled.
    void DetachCollider(Collider* c);
    void DeleteBody(Rigidbody* rb);
    void ApplyMaterial(Entry* e);
    void BuildStatic(Entry* e);
    /// (Re)builds a body from its colliders; out of the world while it has none.
    void BuildBody(Entry* e);
    void ApplyBodySettings(Entry* e, bool fresh);
    /// World pose of a collider's shape: its transform moved by its centre offset.
    static btTransform ColliderPose(const bullet::WorldPose& w, const Collider::ShapeDesc& d) {
        return btTransform(bullet::ToBt(w.rotation),
                           bullet::ToBt(w.position + w.rotation * (d.center * w.scale)));
    }

    // ---- Sync (WorldSync.cpp) ------------------------------------------------------------
    /// Writes what the pair filter reads (see Filter) for an entry's object and proxy.
    void StampFilter(Entry* e);
    static int LayerGroup(int layer) { return static_cast<int>(1u << layer); }
    /// After a change of what an entry may touch: drops pairs it may no longer have and
    /// looks for the ones it may have now, without disturbing the others.
    void RefreshPairs(Entry* e);
    /// Wakes the sleeping bodies in a box (a static collider moved into or away from them).
    void WakeAround(const btCollisionObject* o);
    void ProcessDirty();
    void Sync();
    void Step(float dt);
};

}  // namespace engine
