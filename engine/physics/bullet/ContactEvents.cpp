/*
 * Collects contact starts and ends that Bullet reports through global callbacks, and later calls
 * the behaviours on both objects. Started and Ended turn manifolds into queued events, using
 * pairs_ to count manifolds where a compound is involved so that a pair is reported once. Dispatch
 * then delivers each event to both sides, after the step, when handlers may change the scene.
 * Events hold Ref handles, which turn null when a collider dies, and these are tested again before
 * each call. The same callbacks also combine friction and bounce from the two materials.
 */
#include "engine/physics/bullet/ContactEvents.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/WorldImpl.h"

namespace engine::bullet {

namespace {

// Relies on the enumerators' numeric order, so renumbering them changes which mode wins.
int CombinePriority(PhysicsMaterialCombine c) {
    return static_cast<int>(c);
}

// The mode with the higher number applies to both values: Average with 0.5 against Multiply with
// 0.4 gives 0.5 * 0.4 = 0.2, not the mean 0.45.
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
    // Reached only by a value outside the enumerators, which is treated as Average.
    return (x + y) * 0.5f;
}

// The same key whichever order the two come in: serials 7 and 3 give 7 in the high half and 3 in
// the low half both times. SweepPairs takes it apart again.
std::uint64_t PairKey(const Entry* a, const Entry* b) {
    const std::uint64_t lo = std::min(a->serial, b->serial), hi = std::max(a->serial, b->serial);
    return (hi << 32) | lo;
}

// Colliders without a body in the world count as standing still.
glm::vec3 VelocityOf(const Collider* c) {
    const Entry* e = PhysicsWorld::Impl::SlotOf(c);
    if (!e || !e->rigid() || !e->inWorld) return glm::vec3(0.0f);
    return ToGlm(e->rigid()->getLinearVelocity());
}

}  // namespace

ContactEvents::ContactEvents() {
    // The previous callbacks are saved before being replaced, so that the destructor can put them
    // back.
    prevStarted_ = gContactStartedCallback;
    prevEnded_ = gContactEndedCallback;
    prevFriction_ = gCalculateCombinedFrictionCallback;
    prevRestitution_ = gCalculateCombinedRestitutionCallback;
    gContactStartedCallback = &OnStarted;
    gContactEndedCallback = &OnEnded;
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    active_ = this;
}

ContactEvents::~ContactEvents() {
    gContactStartedCallback = prevStarted_;
    gContactEndedCallback = prevEnded_;
    gCalculateCombinedFrictionCallback = prevFriction_;
    gCalculateCombinedRestitutionCallback = prevRestitution_;
    // Cleared only if it is still this object, so a newer instance stays active.
    if (active_ == this) active_ = nullptr;
}

// ---- Bullet callbacks ----------------------------------------------------------------

void ContactEvents::OnStarted(btPersistentManifold* const& m) {
    if (active_) active_->Started(m);
}

void ContactEvents::OnEnded(btPersistentManifold* const& m) {
    if (active_) active_->Ended(m);
}

btScalar ContactEvents::CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const Entry* ea = EntryOf(a);
    const Entry* eb = EntryOf(b);
    // An object without an entry has no combine mode, so the plain product is used.
    if (!ea || !eb) return a->getFriction() * b->getFriction();
    return Combine(ea->frictionCombine, eb->frictionCombine, a->getFriction(), b->getFriction());
}

btScalar ContactEvents::CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const Entry* ea = EntryOf(a);
    const Entry* eb = EntryOf(b);
    if (!ea || !eb) return a->getRestitution() * b->getRestitution();
    return Combine(ea->bounceCombine, eb->bounceCombine, a->getRestitution(), b->getRestitution());
}

// A pair of single shapes has one manifold; a compound has one per child shape touching,
// so its pairs are counted to report one contact per pair.
void ContactEvents::Started(btPersistentManifold* m) {
    if (muted_) return;
    Entry* a = EntryOf(m->getBody0());
    Entry* b = EntryOf(m->getBody1());
    // The first contact point supplies the event's details, so a manifold without points cannot be
    // reported.
    if (!a || !b || m->getNumContacts() == 0) return;
    const btManifoldPoint& pt = m->getContactPoint(0);
    const bool trigger = a->trigger || b->trigger;
    PendingEvent ev;
    ev.type = trigger ? PendingEvent::Type::TriggerEnter : PendingEvent::Type::CollisionEnter;
    ev.a = a->ColliderAt(pt.m_index0);
    ev.b = b->ColliderAt(pt.m_index1);
    if (a->compound || b->compound) {
        PairState& ps = pairs_[PairKey(a, b)];
        // The count before the increment decides: the first manifold finds 0 and reports, a second
        // finds 1 and only adds to the count.
        if (ps.manifolds++ > 0) return;
        ps.trigger = trigger;
        // Kept for the exit event, since the last child to separate may not be the one that
        // touched first.
        ps.a = ev.a;
        ps.b = ev.b;
    }
    ev.point = ToGlm(pt.getPositionWorldOnB());
    ev.normalOnB = ToGlm(pt.m_normalWorldOnB);
    ev.separation = pt.getDistance();
    events_.push_back(std::move(ev));
}

void ContactEvents::Ended(btPersistentManifold* m) {
    if (muted_) return;
    Entry* a = EntryOf(m->getBody0());
    Entry* b = EntryOf(m->getBody1());
    if (!a || !b) return;
    PendingEvent ev;
    ev.type = PendingEvent::Type::TriggerExit;
    if (a->compound || b->compound) {
        auto it = pairs_.find(PairKey(a, b));
        // An unknown pair began while muted or was swept, so there is no start to match. Otherwise
        // only the last manifold ends the pair: a count of 2 goes to 1 silently, then to 0.
        if (it == pairs_.end() || --it->second.manifolds > 0) return;
        const bool trigger = it->second.trigger;
        ev.a = std::move(it->second.a);
        ev.b = std::move(it->second.b);
        pairs_.erase(it);
        // Comes after the erase because solid pairs need their count removed too, even though they
        // report no end.
        if (!trigger) return;
    } else {
        if (!a->trigger && !b->trigger) return;  // only triggers report the end
        ev.a = a->ColliderAt(0);
        ev.b = b->ColliderAt(0);
    }
    events_.push_back(std::move(ev));
}

// Entries that leave while muted do not reach Ended, so their counts would stay above 0 and the
// next touch would pass as an additional manifold, without an enter event. The stale flag spares
// the scan when nothing has left.
void ContactEvents::SweepPairs(const Entries& entries) {
    if (!stale_) return;
    stale_ = false;
    std::unordered_map<std::uint32_t, bool> live;
    for (auto& e : entries) live[e->serial] = e->inWorld;
    std::erase_if(pairs_, [&](const auto& kv) {
        const auto lo = static_cast<std::uint32_t>(kv.first & 0xffffffffu);
        const auto hi = static_cast<std::uint32_t>(kv.first >> 32);
        auto a = live.find(lo), b = live.find(hi);
        // A serial not found belongs to an entry that no longer exists; one found with false is
        // merely out of the world.
        return a == live.end() || b == live.end() || !a->second || !b->second;
    });
}

// ---- Delivery ------------------------------------------------------------------------

/// Calls the enabled behaviours of `go`; stops when either collider dies meanwhile (which
/// also covers `go` going).
void ContactEvents::SendTo(GameObject* go, const PendingEvent& ev, const Ref<Collider>& self,
                           const Ref<Collider>& other, const Collision& col) {
    const auto& list = go->components();
    // Goes by index and reads the size anew each time, because a handler may add components and so
    // invalidate iterators.
    for (std::size_t i = 0; self && other && i < list.size(); ++i) {
        Component* c = list[i].get();
        // Tested just before the call, so a behaviour disabled by an earlier handler is skipped.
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

void ContactEvents::Deliver(const PendingEvent& ev, const Ref<Collider>& selfRef,
                            const Ref<Collider>& otherRef, bool selfIsA) {
    using Impl = PhysicsWorld::Impl;
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();
    // Tested at delivery and not when queued: an earlier handler, or the other side's, may have
    // destroyed or disabled either collider.
    if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
    Collision col;
    if (ev.type == PendingEvent::Type::CollisionEnter) {
        col.collider = other;
        col.rigidbody = Impl::BodyOf(other);
        col.gameObject = other->gameObject();
        col.transform = other->transform();
        // Motion of the other as seen from self: falling at (0, -5, 0) onto a static floor gives
        // (0, 5, 0).
        col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
        col.contact.point = ev.point;
        // Bullet's normal points from B towards A, so it is flipped for B. Each side thus gets a
        // normal pointing from the other collider towards itself.
        col.contact.normal = selfIsA ? ev.normalOnB : -ev.normalOnB;
        col.contact.separation = ev.separation;
        col.contact.thisCollider = self;
        col.contact.otherCollider = other;
    }
    GameObject* go = self->gameObject();
    SendTo(go, ev, selfRef, otherRef, col);
    // A compound's body object hears about its children's contacts too.
    if (!selfRef || !otherRef) return;
    // A body on the collider's own object was already told by the first SendTo, so only a body on
    // another object is called here.
    if (Rigidbody* rb = Impl::BodyOf(self); rb && rb->gameObject() != go) {
        // Looked up again because the handlers just called may have changed the other side's body.
        if (ev.type == PendingEvent::Type::CollisionEnter) col.rigidbody = Impl::BodyOf(other);
        SendTo(rb->gameObject(), ev, selfRef, otherRef, col);
    }
}

void ContactEvents::Dispatch() {
    while (!events_.empty()) {
        // Swapped out so that events queued by handlers go into the other vector and do not
        // disturb this loop. The outer loop repeats until a round adds none.
        dispatching_.swap(events_);
        events_.clear();
        for (const PendingEvent& ev : dispatching_) {
            Deliver(ev, ev.a, ev.b, true);
            Deliver(ev, ev.b, ev.a, false);
        }
        dispatching_.clear();
    }
}

}  // namespace engine::bullet
