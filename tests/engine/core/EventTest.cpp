#include <vector>

#include "engine/core/Event.h"
#include <gtest/gtest.h>

using engine::Event;

namespace {

struct Listener {
    std::vector<int>* calls;
    int id;
    Event<int>* event = nullptr;
    void On(int v) { calls->push_back(id * 100 + v); }
    void RemoveSelfAndOther(int v) {
        calls->push_back(id * 100 + v);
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

}  // namespace
