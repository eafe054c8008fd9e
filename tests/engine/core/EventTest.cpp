/*
 * Checks the order in which Event calls its listeners and what happens when one is removed or
 * destroyed, also in the middle of a raise. Listeners push id * 100 + value into a shared vector,
 * so 205 means listener 2 got 5 and the vector's order is the call order. Plain listeners are
 * removed by hand, while those that are components drop out once destroyed.
 */
#include <vector>

#include <gtest/gtest.h>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

using engine::Event;

namespace {

struct Listener {
    std::vector<int>* calls;
    int id;
    Event<int>* event = nullptr;
    void On(int v) { calls->push_back(id * 100 + v); }
    void RemoveSelfAndOther(int v) {
        calls->push_back(id * 100 + v);
        // Runs while the event is still being raised, before `other` has had its turn.
        event->RemoveListener(other, &Listener::On);
    }
    Listener* other = nullptr;
};

TEST(EventTest, RaisesInSubscriptionOrderAndRemovesByIdentity) {
    std::vector<int> calls;
    Event<int> e;
    e.Invoke(1);  // no listeners: nothing happens
    Listener a{&calls, 1}, b{&calls, 2};
    e.AddListener(&b, &Listener::On);
    e.AddListener(&a, &Listener::On);
    e.Invoke(5);
    EXPECT_EQ(calls, (std::vector<int>{205, 105}));
    e.RemoveListener(&b, &Listener::On);
    e.RemoveListener(&b, &Listener::RemoveSelfAndOther);  // not subscribed: no effect
    calls.clear();
    e.Invoke(6);
    EXPECT_EQ(calls, (std::vector<int>{106}));
}

TEST(EventTest, ListenerRemovedWhileRaisingIsStillCalledThatOnce) {
    std::vector<int> calls;
    Event<int> e;
    Listener a{&calls, 1, &e}, b{&calls, 2, &e};
    a.other = &b;
    e.AddListener(&a, &Listener::RemoveSelfAndOther);
    e.AddListener(&b, &Listener::On);
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{101, 201}));
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{102}));
}

// A component that subscribes and never unsubscribes; it may destroy another listener.
class Subscriber : public engine::Component {
public:
    std::vector<int>* calls = nullptr;
    int id = 0;
    engine::Ref<engine::GameObject> victim;
    void On(int v) {
        calls->push_back(id * 100 + v);
        // The Ref tests false once its object is gone, so a later call does not destroy it twice.
        if (victim) engine::DestroyImmediate(victim.get());
    }
};

class EventLifetimeTest : public test::EngineTest {
protected:
    Subscriber* Make(int id) {
        auto* s = engine::GameObject::Create("s" + std::to_string(id))->AddComponent<Subscriber>();
        s->calls = &calls;
        s->id = id;
        return s;
    }
    std::vector<int> calls;
    Event<int> e;
};

TEST_F(EventLifetimeTest, DestroyedListenersAreSkippedAndDropped) {
    auto* a = Make(1);
    auto* b = Make(2);
    auto* c = Make(3);
    e.AddListener(a, &Subscriber::On);
    // The first argument ties the lambda to b's lifetime; 900 tells its calls from those of On.
    e.AddListener(b, [this](int v) { calls.push_back(900 + v); });
    e.AddListener(c, &Subscriber::On);
    engine::DestroyImmediate(a->gameObject());  // the component dies with its object
    engine::Destroy(b);                         // deferred: still called until the frame ends
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{901, 301}));
    StepFrames(1);
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{302}));
    // The entries of a and b are gone from the list, not just skipped.
    EXPECT_EQ(e.GetListenerCount(), 1u);
}

TEST_F(EventLifetimeTest, AListenerDestroyedByAnEarlierOneIsNotCalled) {
    auto* a = Make(1);
    auto* b = Make(2);
    a->victim = b->gameObject();
    e.AddListener(a, &Subscriber::On);
    e.AddListener(b, &Subscriber::On);
    // a destroys b's object before b's turn, so 201 is missing. A listener merely removed during a
    // raise still gets that call.
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{101}));
}

}  // namespace
