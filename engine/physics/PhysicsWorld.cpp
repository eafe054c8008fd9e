#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

float MaxAbs(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

/// World placement of a transform, read from its cached matrix: walking the parents for the
/// rotation and the scale costs more when a turning ring moves hundreds of colliders.
struct WorldPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
};

WorldPose PoseOf(const Transform* t) {
    const glm::mat4& m = t->localToWorldMatrix();
    WorldPose w;
    w.position = glm::vec3(m[3]);
    const glm::vec3 s(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                      glm::length(glm::vec3(m[2])));
    if (std::min({s.x, s.y, s.z}) < 1e-12f || glm::determinant(glm::mat3(m)) < 0) {
        w.rotation = t->rotation();  // mirrored or flat: the slow way keeps the signs
        w.scale = t->lossyScale();
        return w;
    }
    w.rotation = glm::normalize(
        glm::quat_cast(glm::mat3(glm::vec3(m[0]) / s.x, glm::vec3(m[1]) / s.y, glm::vec3(m[2]) / s.z)));
    w.scale = s;
    return w;
}

bool ScaleChanged(const glm::vec3& now, const glm::vec3& built) {
    return MaxAbs(now - built) > 1e-5f * std::max(1.0f, MaxAbs(built));
}

// Ray casts are clamped to this length: Bullet's tree walk needs finite end points.
constexpr float kMaxRayLength = 1.0e5f;
// Continuous detection: sweep when a step moves a body more than this part of its smallest
// half extent, with a sphere of this part of it.
constexpr float kCcdThresholdFactor = 0.5f;
constexpr float kCcdSweptRadiusFactor = 0.8f;

struct Entry;

/// Hands Bullet the pose of a kinematic body and takes back the pose of a dynamic one.
struct BodyMotionState final : btMotionState {
    Entry* entry = nullptr;
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override;
};

/// One Bullet collision object: a body with its colliders, or one static collider.
struct Entry {
    enum class Kind : std::uint8_t { Static, Body };
    Kind kind = Kind::Static;
    std::uint32_t serial = 0;
    Rigidbody* body = nullptr;      // Body
    Rigidbody* attached = nullptr;  // Static: a trigger on a body's object follows the body
    std::vector<Collider*> colliders;
    std::vector<Entry*> attachedTriggers;  // Body: its trigger entries
    Transform* transform = nullptr;
    GameObject* go = nullptr;
    std::uint64_t version = 0;
    int layer = 0;
    bool trigger = false;
    bool kinematic = false;
    bool inWorld = false;
    bool dirty = false;
    bool compound = false;  // a body of several shapes (or one moved off its centre)
    glm::vec3 scale{1.0f};
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;
    std::vector<std::shared_ptr<btCollisionShape>> shapes;  // held; `shape` is the root
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<BodyMotionState> motion;
    int index = -1;  // position in Impl::entries

    btRigidBody* rigid() const {
        return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
    bool isFixed() const { return kind == Kind::Static || kinematic; }
    bool hasBody() const { return kind == Kind::Body || attached != nullptr; }
    Rigidbody* ownerBody() const { return kind == Kind::Body ? body : attached; }
    Collider* ColliderAt(int child) const {
        if (colliders.empty()) return nullptr;
        if (kind == Kind::Body && child >= 0 && child < static_cast<int>(colliders.size()))
            return colliders[child];
        return colliders.front();
    }
};

Entry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr;
}

/// The dynamics world, with a way to drop the speculative contacts of the last step: they
/// point at bodies that may leave the world before the next step.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void ReleasePredictive() { releasePredictiveContacts(); }
};

void BodyMotionState::setWorldTransform(const btTransform& t) {
    pose = t;
    Transform* tr = entry->transform;
    tr->SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
    entry->version = tr->version();
}

int CombinePriority(PhysicsMaterialCombine c) {
    return static_cast<int>(c);
}

float Combine(PhysicsMaterialCombine a, PhysicsMaterialCombine b, float x, float y) {
    const PhysicsMaterialCombine mode = CombinePriority(a) >= CombinePriority(b) ? a : b;
    switch (mode) {
        case PhysicsMaterialCombine::Average:
            return (x + y) * 0.5f;
        case PhysicsMaterialCombine::Minimum:
            return std::min(x, y);
        case PhysicsMaterialCombine::Multiply:
            return x * y;
        case PhysicsMaterialCombine::Maximum:
            return std::max(x, y);
    }
    return (x + y) * 0.5f;
}

std::uint64_t PairKey(const Entry* a, const Entry* b) {
    const std::uint64_t lo = std::min(a->serial, b->serial), hi = std::max(a->serial, b->serial);
    return (hi << 32) | lo;
}

}  // namespace

struct PhysicsWorld::Impl {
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

    /// A touching pair: counts its manifolds (compounds have several per pair).
    struct PairState {
        int manifolds = 0;
        bool trigger = false;
        Ref<Collider> a, b;
    };

    struct PendingEvent {
        enum class Type : std::uint8_t { CollisionEnter, TriggerEnter, TriggerExit };
        Type type = Type::CollisionEnter;
        Ref<Collider> a, b;
        glm::vec3 point{0.0f}, normalOnB{0.0f, 1.0f, 0.0f};
        float separation = 0;
    };

    struct MeshData {
        std::shared_ptr<const CollisionMesh> mesh;  // keeps the arrays alive
        std::unique_ptr<btTriangleIndexVertexArray> arrays;
        std::unique_ptr<btBvhTriangleMeshShape> bvh;
        std::vector<int> indices;
        std::vector<btScalar> vertices;
        /// Live shapes drawing on `bvh`; the data goes with the last of them.
        int users = 0;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<Ref<Collider>> dirtyColliders;
    std::vector<Entry*> dirtyBodies;
    std::unordered_map<std::uint64_t, PairState> pairs;
    bool pairsStale = false;  // entries left the world since the last sweep
    std::vector<PendingEvent> events;
    std::vector<PendingEvent> dispatching;
    std::unordered_map<const CollisionMesh*, MeshData> meshes;
    std::array<std::uint32_t, 32> collideMask{};
    std::uint32_t nextSerial = 1;
    int suppressContacts = 0;
    std::uint64_t steps = 0;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    ContactStartedCallback prevStarted = nullptr;
    ContactEndedCallback prevEnded = nullptr;
    CalculateCombinedCallback prevFriction = nullptr;
    CalculateCombinedCallback prevRestitution = nullptr;

    static inline Impl* active = nullptr;

    Impl() {
        collideMask.fill(~0u);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBt(gravity));
        // Sleeping and static bodies keep their boxes; the sync updates the ones it moves.
        world.setForceUpdateAllAabbs(false);
        prevStarted = gContactStartedCallback;
        prevEnded = gContactEndedCallback;
        prevFriction = gCalculateCombinedFrictionCallback;
        prevRestitution = gCalculateCombinedRestitutionCallback;
        gContactStartedCallback = &OnStarted;
        gContactEndedCallback = &OnEnded;
        gCalculateCombinedFrictionCallback = &CombinedFriction;
        gCalculateCombinedRestitutionCallback = &CombinedRestitution;
        active = this;
    }

    ~Impl() {
        ++suppressContacts;
        world.ReleasePredictive();
        for (auto& e : entries) {
            if (e->inWorld) world.removeCollisionObject(e->object.get());
            e->inWorld = false;
            for (Collider* c : e->colliders) c->slot_ = nullptr;
            if (e->body) e->body->slot_ = nullptr;
        }
        entries.clear();
        gContactStartedCallback = prevStarted;
        gContactEndedCallback = prevEnded;
        gCalculateCombinedFrictionCallback = prevFriction;
        gCalculateCombinedRestitutionCallback = prevRestitution;
        if (active == this) active = nullptr;
    }

    // ---- Bullet callbacks ------------------------------------------------------------

    static void OnStarted(btPersistentManifold* const& m) {
        if (active) active->ContactStarted(m);
    }
    static void OnEnded(btPersistentManifold* const& m) {
        if (active) active->ContactEnded(m);
    }
    static btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
        const Entry* ea = EntryOf(a);
        const Entry* eb = EntryOf(b);
        if (!ea || !eb) return a->getFriction() * b->getFriction();
        return Combine(ea->frictionCombine, eb->frictionCombine, a->getFriction(), b->getFriction());
    }
    static btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
        const Entry* ea = EntryOf(a);
        const Entry* eb = EntryOf(b);
        if (!ea || !eb) return a->getRestitution() * b->getRestitution();
        return Combine(ea->bounceCombine, eb->bounceCombine, a->getRestitution(), b->getRestitution());
    }

    // A pair of single shapes has one manifold; a compound has one per child shape touching,
    // so its pairs are counted to report one contact per pair.
    void ContactStarted(btPersistentManifold* m) {
        if (suppressContacts) return;
        Entry* a = EntryOf(m->getBody0());
        Entry* b = EntryOf(m->getBody1());
        if (!a || !b || m->getNumContacts() == 0) return;
        const btManifoldPoint& pt = m->getContactPoint(0);
        const bool trigger = a->trigger || b->trigger;
        PendingEvent ev;
        ev.type = trigger ? PendingEvent::Type::TriggerEnter : PendingEvent::Type::CollisionEnter;
        ev.a = a->ColliderAt(pt.m_index0);
        ev.b = b->ColliderAt(pt.m_index1);
        if (a->compound || b->compound) {
            PairState& ps = pairs[PairKey(a, b)];
            if (ps.manifolds++ > 0) return;
            ps.trigger = trigger;
            ps.a = ev.a;
            ps.b = ev.b;
        }
        ev.point = ToGlm(pt.getPositionWorldOnB());
        ev.normalOnB = ToGlm(pt.m_normalWorldOnB);
        ev.separation = pt.getDistance();
        events.push_back(std::move(ev));
    }

    void ContactEnded(btPersistentManifold* m) {
        if (suppressContacts) return;
        Entry* a = EntryOf(m->getBody0());
        Entry* b = EntryOf(m->getBody1());
        if (!a || !b) return;
        PendingEvent ev;
        ev.type = PendingEvent::Type::TriggerExit;
        if (a->compound || b->compound) {
            auto it = pairs.find(PairKey(a, b));
            if (it == pairs.end() || --it->second.manifolds > 0) return;
            const bool trigger = it->second.trigger;
            ev.a = std::move(it->second.a);
            ev.b = std::move(it->second.b);
            pairs.erase(it);
            if (!trigger) return;
        } else {
            if (!a->trigger && !b->trigger) return;  // only triggers report the end
            ev.a = a->ColliderAt(0);
            ev.b = b->ColliderAt(0);
        }
        events.push_back(std::move(ev));
    }

    // ---- Filtering ---------------------------------------------------------------------

    /// Writes what the pair filter reads (see Filter) for an entry's object and proxy.
    void StampFilter(Entry* e) {
        btCollisionObject* o = e->object.get();
        if (!o) return;
        o->setUserIndex(kOurs | (e->isFixed() ? kFixed : 0) | (e->trigger ? kTrigger : 0) |
                        (e->hasBody() ? kHasBody : 0));
        const Rigidbody* owner = e->ownerBody();
        const auto* ownerEntry = owner ? static_cast<const Entry*>(owner->slot_) : nullptr;
        o->setUserIndex2(ownerEntry ? static_cast<int>(ownerEntry->serial) : 0);
        if (btBroadphaseProxy* proxy = o->getBroadphaseHandle()) {
            proxy->m_collisionFilterGroup = LayerGroup(e->layer);
            proxy->m_collisionFilterMask = static_cast<int>(collideMask[e->layer]);
        }
    }
    static int LayerGroup(int layer) { return static_cast<int>(1u << layer); }

    // ---- Entries -----------------------------------------------------------------------

    Entry* NewEntry(Entry::Kind kind, GameObject* go) {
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

    void DeleteEntry(Entry* e) {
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

    void AddToWorld(Entry* e) {
        if (e->inWorld || !e->object) return;
        StampFilter(e);
        const int group = LayerGroup(e->layer), mask = static_cast<int>(collideMask[e->layer]);
        if (auto* rb = e->rigid())
            world.addRigidBody(rb, group, mask);
        else
            world.addCollisionObject(e->object.get(), group, mask);
        e->inWorld = true;
    }

    void RemoveFromWorld(Entry* e) {
        if (!e->inWorld) return;
        // Leaving the world is not the end of a contact: nothing is reported.
        ++suppressContacts;
        world.removeCollisionObject(e->object.get());
        --suppressContacts;
        e->inWorld = false;
        pairsStale = true;
    }

    /// Forgets the pairs of entries that left the world.
    void SweepPairs() {
        if (!pairsStale) return;
        pairsStale = false;
        std::unordered_map<std::uint32_t, bool> live;
        for (auto& e : entries) live[e->serial] = e->inWorld;
        std::erase_if(pairs, [&](const auto& kv) {
            const auto lo = static_cast<std::uint32_t>(kv.first & 0xffffffffu);
            const auto hi = static_cast<std::uint32_t>(kv.first >> 32);
            auto a = live.find(lo), b = live.find(hi);
            return a == live.end() || b == live.end() || !a->second || !b->second;
        });
    }

    void MarkBodyDirty(Entry* e) {
        if (e->dirty) return;
        e->dirty = true;
        dirtyBodies.push_back(e);
    }

    static Rigidbody* FindOwner(const Collider* c) {
        for (GameObject* g = c->gameObject(); g; g = g->parent()) {
            Rigidbody* rb = g->GetComponent<Rigidbody>();
            if (rb && rb->isActiveAndEnabled()) return rb;
        }
        return nullptr;
    }

    Entry* BodyEntry(Rigidbody* rb) {
        if (rb->slot_) return static_cast<Entry*>(rb->slot_);
        Entry* e = NewEntry(Entry::Kind::Body, rb->gameObject());
        e->body = rb;
        rb->slot_ = e;
        MarkBodyDirty(e);
        // Colliders that came up before the body was there join it now.
        for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
            if (!c->isActiveAndEnabled() || c->isTrigger() || FindOwner(c) != rb) continue;
            if (c->slot_) DetachCollider(c);
            JoinBody(e, c);
        }
        return e;
    }

    void JoinBody(Entry* e, Collider* c) {
        if (std::find(e->colliders.begin(), e->colliders.end(), c) == e->colliders.end())
            e->colliders.push_back(c);
        c->slot_ = e;
        MarkBodyDirty(e);
    }

    void AssignCollider(Collider* c) {
        Rigidbody* rb = FindOwner(c);
        if (rb && !c->isTrigger()) {
            Entry* e = BodyEntry(rb);
            if (!c->slot_) JoinBody(e, c);
            return;
        }
        Entry* e = NewEntry(Entry::Kind::Static, c->gameObject());
        e->colliders.push_back(c);
        e->trigger = c->isTrigger();
        e->attached = rb;
        c->slot_ = e;
        c->childIndex_ = -1;
        if (rb) BodyEntry(rb)->attachedTriggers.push_back(e);
        BuildStatic(e);
    }

    /// Takes a collider out of its entry; it is re-assigned at the next sync if still enabled.
    void DetachCollider(Collider* c) {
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

    void DeleteBody(Rigidbody* rb) {
        auto* e = static_cast<Entry*>(rb->slot_);
        if (!e) return;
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

    // ---- Shapes ------------------------------------------------------------------------

    MeshData* Mesh(const std::shared_ptr<const CollisionMesh>& mesh) {
        auto it = meshes.find(mesh.get());
        if (it != meshes.end()) return &it->second;
        MeshData& d = meshes[mesh.get()];
        d.mesh = mesh;
        d.vertices.reserve(mesh->vertices.size() * 3);
        for (const auto& v : mesh->vertices) d.vertices.insert(d.vertices.end(), {v.x, v.y, v.z});
        d.indices.assign(mesh->indices.begin(), mesh->indices.end());
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(d.indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(d.indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(mesh->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(d.vertices.data());
        part.m_vertexStride = 3 * sizeof(btScalar);
        part.m_indexType = PHY_INTEGER;
        d.arrays = std::make_unique<btTriangleIndexVertexArray>();
        d.arrays->addIndexedMesh(part, PHY_INTEGER);
        d.bvh = std::make_unique<btBvhTriangleMeshShape>(d.arrays.get(), true, true);
        return &d;
    }

    /// Identical shapes are shared between bodies (as Bullet intends): a jar of candies then
    /// reads one sphere instead of hundreds scattered through memory.
    struct ShapeKey {
        int type;
        bool forBody;
        std::array<float, 9> values;
        const CollisionMesh* mesh;
        bool operator<(const ShapeKey& o) const {
            return std::tie(type, forBody, values, mesh) < std::tie(o.type, o.forBody, o.values, o.mesh);
        }
    };
    std::map<ShapeKey, std::weak_ptr<btCollisionShape>> shapeCache;

    std::shared_ptr<btCollisionShape> SharedShape(const Collider::ShapeDesc& d, const glm::vec3& scale,
                                                  bool forBody, const std::string& name) {
        const glm::vec3 s = glm::abs(scale);
        const ShapeKey key{static_cast<int>(d.type),
                           forBody,
                           {d.size.x, d.size.y, d.size.z, d.radius, d.height, static_cast<float>(d.direction),
                            s.x, s.y, s.z},
                           d.mesh.get()};
        auto& slot = shapeCache[key];
        if (auto shared = slot.lock()) return shared;
        std::shared_ptr<btCollisionShape> made;
        if (d.type == Collider::ShapeDesc::Type::Mesh && !forBody && MeshUsable(d)) {
            // A triangle mesh is kept while a shape uses it: every level builds its own jar.
            const CollisionMesh* mesh = d.mesh.get();
            btCollisionShape* raw = MakeShape(d, scale, forBody, name).release();
            ++meshes.at(mesh).users;
            made = std::shared_ptr<btCollisionShape>(raw, [this, mesh](btCollisionShape* shape) {
                delete shape;
                auto it = meshes.find(mesh);
                if (it != meshes.end() && --it->second.users <= 0) meshes.erase(it);
            });
        } else {
            made = std::shared_ptr<btCollisionShape>(MakeShape(d, scale, forBody, name));
        }
        slot = made;
        // Shapes of scenes gone leave expired entries: sweep them once the map has doubled.
        if (shapeCache.size() > 2 * sweptCacheSize + 64) {
            std::erase_if(shapeCache, [](const auto& entry) { return entry.second.expired(); });
            sweptCacheSize = shapeCache.size();
        }
        return made;
    }
    std::size_t sweptCacheSize = 0;

    static bool MeshUsable(const Collider::ShapeDesc& d) {
        return d.mesh && d.mesh->indices.size() >= 3 && !d.mesh->vertices.empty();
    }

    /// A shape for one collider with its object's world scale; nullptr when it has none.
    std::unique_ptr<btCollisionShape> MakeShape(const Collider::ShapeDesc& d, const glm::vec3& scale,
                                                bool forBody, const std::string& name) {
        using T = Collider::ShapeDesc::Type;
        const glm::vec3 s = glm::abs(scale);
        switch (d.type) {
            case T::Box: {
                const glm::vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, glm::vec3(1e-4f));
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
                return box;
            }
            case T::Sphere:
                return std::make_unique<btSphereShape>(std::max(1e-4f, std::abs(d.radius) * MaxAbs(s)));
            case T::Capsule: {
                const int axis = std::clamp(d.direction, 0, 2);
                float across = 0;
                for (int i = 0; i < 3; ++i)
                    if (i != axis) across = std::max(across, s[i]);
                const float r = std::max(1e-4f, std::abs(d.radius) * across);
                const float straight = std::max(0.0f, std::abs(d.height) * s[axis] - 2.0f * r);
                if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
                if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
                return std::make_unique<btCapsuleShape>(r, straight);
            }
            case T::Mesh:
            case T::ConvexMesh: {
                if (!MeshUsable(d)) return nullptr;
                if (d.type == T::Mesh && forBody) {
                    Log::Warning("MeshCollider on '{0}': a moving body needs a convex mesh; using its hull",
                                 name);
                }
                if (d.type == T::ConvexMesh || forBody) {
                    auto hull = std::make_unique<btConvexHullShape>();
                    for (const auto& v : d.mesh->vertices) hull->addPoint(ToBt(v), false);
                    hull->recalcLocalAabb();
                    hull->setLocalScaling(ToBt(s));
                    return hull;
                }
                MeshData* m = Mesh(d.mesh);
                return std::make_unique<btScaledBvhTriangleMeshShape>(m->bvh.get(), ToBt(s));
            }
        }
        return nullptr;
    }

    /// World pose of a collider's shape: its transform moved by its centre offset.
    static btTransform ColliderPose(const WorldPose& w, const Collider::ShapeDesc& d) {
        return btTransform(ToBt(w.rotation), ToBt(w.position + w.rotation * (d.center * w.scale)));
    }

    void ApplyMaterial(Entry* e) {
        if (!e->object || e->colliders.empty()) return;
        static const PhysicsMaterial kDefault;
        const auto& m = e->colliders.front()->sharedMaterial();
        const PhysicsMaterial& mat = m ? *m : kDefault;
        e->object->setFriction(mat.dynamicFriction);
        e->object->setRestitution(mat.bounciness);
        e->frictionCombine = mat.frictionCombine;
        e->bounceCombine = mat.bounceCombine;
    }

    void BuildStatic(Entry* e) {
        Collider* c = e->colliders.front();
        const Collider::ShapeDesc d = c->Shape();
        const WorldPose pose = PoseOf(c->transform());
        e->scale = pose.scale;
        e->shapes.clear();
        auto shape = SharedShape(d, e->scale, false, c->name());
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

    /// (Re)builds a body from its colliders; out of the world while it has none.
    void BuildBody(Entry* e) {
        Rigidbody* rb = e->body;
        e->dirty = false;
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
        const bool direct = only && only->gameObject() == e->go && only->Shape().center == glm::vec3(0.0f);
        if (direct) {
            auto s = SharedShape(only->Shape(), e->scale, true, only->name());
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
                auto s = SharedShape(d, cw.scale, true, c->name());
                if (!s) {
                    c->childIndex_ = -1;
                    continue;
                }
                const glm::vec3 cp = cw.position + cw.rotation * (d.center * cw.scale);
                btTransform local(ToBt(inv * cw.rotation), ToBt(inv * (cp - bodyPos)));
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
        e->motion->pose = btTransform(ToBt(bodyRot), ToBt(bodyPos));
        btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, e->motion.get(), e->shape);
        auto body = std::make_unique<btRigidBody>(info);
        body->setUserPointer(e);
        e->object = std::move(body);
        e->version = bt->version();
        e->layer = e->go->layer();
        ApplyMaterial(e);
        ApplyBodySettings(e, true);
        AddToWorld(e);
        btRigidBody* r = e->rigid();
        if (!e->kinematic) {
            r->setLinearVelocity(ToBt(rb->velocity_));
            r->setAngularVelocity(ToBt(rb->angularVelocity_));
            if (rb->pendingForce_ != glm::vec3(0.0f)) r->applyCentralForce(ToBt(rb->pendingForce_));
            if (rb->pendingTorque_ != glm::vec3(0.0f)) r->applyTorque(ToBt(rb->pendingTorque_));
            if (rb->pendingTorqueImpulse_ != glm::vec3(0.0f))
                r->applyTorqueImpulse(ToBt(rb->pendingTorqueImpulse_));
        }
        rb->pendingForce_ = rb->pendingTorque_ = rb->pendingTorqueImpulse_ = glm::vec3(0.0f);
    }

    void ApplyBodySettings(Entry* e, bool fresh) {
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
            const float mass = std::max(rb->mass_, 1e-6f);
            btVector3 inertia(0, 0, 0);
            e->shape->calculateLocalInertia(mass, inertia);
            r->setMassProps(mass, inertia);
        }
        r->setCollisionFlags(flags);
        r->updateInertiaTensor();
        r->setDamping(std::clamp(rb->drag_, 0.0f, 1.0f), std::clamp(rb->angularDrag_, 0.0f, 1.0f));
        if (rb->useGravity_ && !e->kinematic) {
            r->setFlags(r->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            r->setGravity(ToBt(gravity));
        } else {
            r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            r->setGravity(btVector3(0, 0, 0));
        }
        if (rb->ccdMode_ != CollisionDetectionMode::Discrete && !e->kinematic) {
            btVector3 mn, mx;
            e->shape->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 ext = (mx - mn) * 0.5f;
            const float half = std::min({ext.x(), ext.y(), ext.z()});
            r->setCcdMotionThreshold(half * kCcdThresholdFactor);
            r->setCcdSweptSphereRadius(half * kCcdSweptRadiusFactor);
        } else {
            r->setCcdMotionThreshold(0);
            r->setCcdSweptSphereRadius(0);
        }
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

    // ---- Sync --------------------------------------------------------------------------

    /// After a change of what an entry may touch: drops pairs it may no longer have and
    /// looks for the ones it may have now, without disturbing the others.
    void RefreshPairs(Entry* e) {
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
        const btVector3 mn = proxy->m_aabbMin, mx = proxy->m_aabbMax;
        broadphase.setAabb(proxy, far, far + btVector3(1, 1, 1), &dispatcher);
        broadphase.setAabb(proxy, mn, mx, &dispatcher);
    }

    /// Wakes the sleeping bodies in a box (a static collider moved into or away from them).
    void WakeAround(const btCollisionObject* o) {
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

    void ProcessDirty() {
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

    void Sync() {
        ProcessDirty();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry* e = entries[i].get();
            if (!e->inWorld) continue;
            if (e->go->layer() != e->layer) {
                e->layer = e->go->layer();
                StampFilter(e);
                RefreshPairs(e);
            }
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
            e->motion->pose = pose;
            r->setWorldTransform(pose);
            if (!e->kinematic) r->setInterpolationWorldTransform(pose);
            r->activate(true);
            world.updateSingleAabb(r);
        }
        ProcessDirty();
    }

    void Step(float dt) {
        Sync();
        SweepPairs();
        world.stepSimulation(dt, 0, dt);
        ++suppressContacts;
        world.ReleasePredictive();
        --suppressContacts;
        ++steps;
        Dispatch();
    }

    // ---- Events ------------------------------------------------------------------------

    static Rigidbody* BodyOf(const Collider* c) {
        auto* e = static_cast<const Entry*>(c->slot_);
        return e ? e->ownerBody() : nullptr;
    }

    glm::vec3 VelocityOf(const Collider* c) const {
        auto* e = static_cast<const Entry*>(c->slot_);
        if (!e || !e->rigid() || !e->inWorld) return glm::vec3(0.0f);
        return ToGlm(e->rigid()->getLinearVelocity());
    }

    /// Calls the enabled behaviours of `go`; stops when either collider dies meanwhile (which
    /// also covers `go` going).
    static void SendTo(GameObject* go, const PendingEvent& ev, const Ref<Collider>& self,
                       const Ref<Collider>& other, const Collision& col) {
        const auto& list = go->components();
        for (std::size_t i = 0; self && other && i < list.size(); ++i) {
            Component* c = list[i].get();
            if (!c->isBehaviour() || !c->isActiveAndEnabled()) continue;
            switch (ev.type) {
                case PendingEvent::Type::CollisionEnter:
                    c->OnCollisionEnter(col);
                    break;
                case PendingEvent::Type::TriggerEnter:
                    c->OnTriggerEnter(other.get());
                    break;
                case PendingEvent::Type::TriggerExit:
                    c->OnTriggerExit(other.get());
                    break;
            }
        }
    }

    void Deliver(const PendingEvent& ev, const Ref<Collider>& selfRef, const Ref<Collider>& otherRef,
                 bool selfIsA) {
        Collider* self = selfRef.get();
        Collider* other = otherRef.get();
        if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
        Collision col;
        if (ev.type == PendingEvent::Type::CollisionEnter) {
            col.collider = other;
            col.rigidbody = BodyOf(other);
            col.gameObject = other->gameObject();
            col.transform = other->transform();
            col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
            col.contact.point = ev.point;
            col.contact.normal = selfIsA ? ev.normalOnB : -ev.normalOnB;
            col.contact.separation = ev.separation;
            col.contact.thisCollider = self;
            col.contact.otherCollider = other;
        }
        GameObject* go = self->gameObject();
        SendTo(go, ev, selfRef, otherRef, col);
        // A compound's body object hears about its children's contacts too.
        if (!selfRef || !otherRef) return;
        if (Rigidbody* rb = BodyOf(self); rb && rb->gameObject() != go) {
            if (ev.type == PendingEvent::Type::CollisionEnter) col.rigidbody = BodyOf(other);
            SendTo(rb->gameObject(), ev, selfRef, otherRef, col);
        }
    }

    void Dispatch() {
        while (!events.empty()) {
            dispatching.swap(events);
            events.clear();
            for (const PendingEvent& ev : dispatching) {
                Deliver(ev, ev.a, ev.b, true);
                Deliver(ev, ev.b, ev.a, false);
            }
            dispatching.clear();
        }
    }
};

// ---- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    Engine::Current().AddHooks(this);
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine::Exists()) Engine::Current().RemoveHooks(this);
}

void PhysicsWorld::FixedStep(float dt) {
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

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    impl_->Sync();
    if (ray.direction == glm::vec3(0.0f) || !(maxDistance > 0)) return false;
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
    struct Closest final : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        std::uint32_t mask = ~0u;
        int child = -1;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Entry* e = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return e && ((mask >> e->layer) & 1u);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    } cb(from, to);
    cb.mask = static_cast<std::uint32_t>(layerMask);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    const Entry* e = EntryOf(cb.m_collisionObject);
    if (!e) return false;
    hit.collider = e->ColliderAt(cb.child);
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    hit.distance = length * cb.m_closestHitFraction;
    return hit.collider != nullptr;
}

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
        if (e->inWorld && (e->layer == layer1 || e->layer == layer2)) touched.push_back(e.get());
    for (Entry* e : touched) impl_->StampFilter(e);  // all masks first: refreshing reads both sides
    for (Entry* e : touched) impl_->RefreshPairs(e);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    return !((impl_->collideMask[layer1] >> layer2) & 1u);
}

PhysicsWorld::Stats PhysicsWorld::GetStats() const {
    Stats s;
    for (auto& e : impl_->entries) {
        if (!e->inWorld) continue;
        if (e->kind == Entry::Kind::Static) {
            (e->trigger ? s.triggers : s.staticColliders)++;
            continue;
        }
        (e->kinematic ? s.kinematicBodies : s.dynamicBodies)++;
        if (e->object->getActivationState() == ISLAND_SLEEPING) ++s.sleepingBodies;
    }
    s.cachedShapes = static_cast<int>(impl_->shapeCache.size());
    s.cachedMeshes = static_cast<int>(impl_->meshes.size());
    auto& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i)
        s.contactPairs += d.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    return s;
}

std::uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

void PhysicsWorld::ColliderEnabled(Collider* c) {
    impl_->dirtyColliders.emplace_back(c);
}

void PhysicsWorld::ColliderDisabled(Collider* c) {
    impl_->DetachCollider(c);
}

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

glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody* rb, bool angular) const {
    auto* e = static_cast<const Entry*>(rb->slot_);
    if (e && e->rigid() && e->inWorld)
        return ToGlm(angular ? e->rigid()->getAngularVelocity() : e->rigid()->getLinearVelocity());
    return angular ? rb->angularVelocity_ : rb->velocity_;
}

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
    r->activate(true);
    if (!torque)
        impulse ? r->applyCentralImpulse(ToBt(v)) : r->applyCentralForce(ToBt(v));
    else
        impulse ? r->applyTorqueImpulse(ToBt(v)) : r->applyTorque(ToBt(v));
}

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
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    r->setActivationState(ISLAND_SLEEPING);
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider* c) const {
    return Impl::BodyOf(c);
}

}  // namespace engine
