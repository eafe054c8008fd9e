#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/bullet/Entry.h"

namespace engine::bullet {

/// Turns Bullet's contact callbacks into the components' collision and trigger events: it
/// queues them during a step and delivers them after it, in the order they happened. One
/// world at a time owns Bullet's global callbacks (and the material combine ones).
class ContactEvents {
public:
    ContactEvents();
    ~ContactEvents();
    ContactEvents(const ContactEvents&) = delete;
    ContactEvents& operator=(const ContactEvents&) = delete;

    /// While one lives, contacts that start or end are not reported: leaving the world is
    /// not the end of a contact.
    class Muted {
    public:
        explicit Muted(ContactEvents& events) : events_(events) { ++events_.muted_; }
        ~Muted() { --events_.muted_; }
        Muted(const Muted&) = delete;
        Muted& operator=(const Muted&) = delete;

    private:
        ContactEvents& events_;
    };
    /// From now on nothing is reported (the world is going).
    void MuteForever() { ++muted_; }

    /// An entry left the world: its pairs are forgotten at the next sweep.
    void MarkStale() { stale_ = true; }
    /// Forgets the pairs of entries that left the world.
    void SweepPairs(const Entries& entries);
    /// Calls the behaviours for the queued events, and for those they cause meanwhile.
    void Dispatch();

private:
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

    static void OnStarted(btPersistentManifold* const& m);
    static void OnEnded(btPersistentManifold* const& m);
    static btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b);
    static btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b);

    void Started(btPersistentManifold* m);
    void Ended(btPersistentManifold* m);
    void Deliver(const PendingEvent& ev, const Ref<Collider>& selfRef, const Ref<Collider>& otherRef,
                 bool selfIsA);
    static void SendTo(GameObject* go, const PendingEvent& ev, const Ref<Collider>& self,
                       const Ref<Collider>& other, const Collision& col);

    std::unordered_map<std::uint64_t, PairState> pairs_;
    bool stale_ = false;  // entries left the world since the last sweep
    std::vector<PendingEvent> events_;
    std::vector<PendingEvent> dispatching_;
    int muted_ = 0;

    ContactStartedCallback prevStarted_ = nullptr;
    ContactEndedCallback prevEnded_ = nullptr;
    CalculateCombinedCallback prevFriction_ = nullptr;
    CalculateCombinedCallback prevRestitution_ = nullptr;
    static inline ContactEvents* active_ = nullptr;
};

}  // namespace engine::bullet
