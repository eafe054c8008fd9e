/*
 * Checks which trigger and collision callbacks the physics world sends, to whom and how often.
 * Tests build zones, floors and balls through the fixture, attach recorders, advance time with
 * Simulate and then compare the logged strings, so a recorder must be in place before the step
 * whose events it should hold. Comparing a whole log also rules out repeated or additional events,
 * while Count looks at one kind only. Layer tests judge by where bodies end up.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/PhysicsTest.h"

using namespace engine;

namespace {

class ContactTest : public test::PhysicsTest {
protected:
    // Turns a box into a trigger and keeps its recorder in zoneLog. A second call in one test
    // would point zoneLog at the newer zone.
    GameObject* MakeZone(const glm::vec3& position, const glm::vec3& size) {
        auto* zone = MakeBox("Zone", position, size);
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        zoneLog = zone->AddComponent<test::ContactRecorder>();
        return zone;
    }
    test::ContactRecorder* zoneLog = nullptr;
};

TEST_F(ContactTest, TriggerReportsEachEntryAndExitToBothObjects) {
    MakeZone({0, 0, 0}, {2, 2, 2});
    auto* ball = MakeBall("Ball", {0, 0, -3}, 0.25f);
    auto* ballLog = ball->AddComponent<test::ContactRecorder>();
    // With gravity on, the ball would drop out of line with the zone before crossing it.
    BodyOf(ball)->SetUseGravity(false);
    for (float vz : {4.0f, -4.0f}) {  // through the zone, then back through it
        // 4 units per second for 1.5 s is 6 units, so the ball goes from z = -3 to about 3, and
        // the negative speed brings it back.
        BodyOf(ball)->SetVelocity({0, 0, vz});
        Simulate(1.5f);
    }
    EXPECT_EQ(zoneLog->events,
              (std::vector<std::string>{"enter:Ball", "exit:Ball", "enter:Ball", "exit:Ball"}));
    EXPECT_EQ(ballLog->events,
              (std::vector<std::string>{"enter:Zone", "exit:Zone", "enter:Zone", "exit:Zone"}));
}

TEST_F(ContactTest, ResidentsOfATriggerAreReportedOnceWhileTheyRestOrSleep) {
    MakeFloor(0);
    MakeZone({0, 1, 0}, {4, 2, 4});
    auto* ball = MakeBall("Ball", {0, 1, 0});
    Simulate(4);
    // Without this check the test could pass with a ball that never slept, leaving the sleeping
    // case unproved.
    ASSERT_TRUE(BodyOf(ball)->IsSleeping());
    BodyOf(ball)->SetIsKinematic(true);  // a body turned kinematic stays inside
    Simulate(1);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Ball"}));
}

TEST_F(ContactTest, LeavingTheWorldIsNoExitAndComingBackIsANewEntry) {
    MakeZone({0, 0, 0}, {4, 4, 4});
    auto* ball = MakeBall("Ball", {0, 0, 0});
    BodyOf(ball)->SetUseGravity(false);
    Simulate(0.2f);
    // Switching the ball off inside the zone must log nothing, so the expected list has two
    // entries in a row with no exit between them.
    ball->SetActive(false);
    Simulate(0.2f);
    ball->SetActive(true);
    Simulate(0.2f);
    DestroyImmediate(BodyOf(ball));  // now a static collider: static ones do not trigger
    Simulate(0.2f);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Ball", "enter:Ball"}));
}

TEST_F(ContactTest, CollisionEnterComesOncePerNewContactOnBothObjects) {
    auto* floor = MakeFloor(0);
    auto* floorLog = floor->AddComponent<test::ContactRecorder>();
    auto* ball = MakeBall("Ball", {0, 1, 0});
    auto* ballLog = ball->AddComponent<test::ContactRecorder>();
    Simulate(2);
    EXPECT_EQ(floorLog->events, (std::vector<std::string>{"hit:Ball"}));
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"hit:Floor"}));
    // At a gravity of about 9.8 the flight lasts 2 * 6 / 9.8, or 1.2 s, so 2.5 s leave time to
    // land. The count of 2 includes the first landing.
    BodyOf(ball)->SetVelocity({0, 6, 0});  // off and down again: a new contact
    Simulate(2.5f);
    EXPECT_EQ(ballLog->Count("hit:Floor"), 2);
}

TEST_F(ContactTest, CompoundChildContactsReachTheChildAndTheBodyObject) {
    auto* floor = MakeFloor(0);
    auto* root = GameObject::Create("Body");
    root->transform()->SetPosition({0, 2, 0});
    auto* rootLog = root->AddComponent<test::ContactRecorder>();
    auto* foot = GameObject::Create("Foot", root->transform());
    foot->transform()->SetLocalPosition({0, -0.5f, 0});
    foot->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* footLog = foot->AddComponent<test::ContactRecorder>();
    // The body sits on the root while the only collider is on the child. The floor is told of the
    // collider's object, Foot, and both Foot and Body hear of the floor.
    root->AddComponent<Rigidbody>();
    auto* floorLog = floor->AddComponent<test::ContactRecorder>();
    Simulate(2);
    EXPECT_EQ(floorLog->events, (std::vector<std::string>{"hit:Foot"}));
    EXPECT_EQ(footLog->Count("hit:Floor"), 1);
    EXPECT_EQ(rootLog->Count("hit:Floor"), 1);
}

TEST_F(ContactTest, LayerMatrixLetsIgnoredLayersPassThrough) {
    auto* floor = MakeFloor(0);
    floor->SetLayer(3);
    auto* ghost = MakeBall("Ghost", {-2, 1, 0});
    ghost->SetLayer(4);
    auto* solid = MakeBall("Solid", {2, 1, 0});
    Physics::IgnoreLayerCollision(3, 4);
    // Asked with the layers swapped, because the rule holds for the pair in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
    Simulate(1.5f);
    EXPECT_LT(ghost->transform()->position().y, -2.0f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.02f);
    // A layer change at run time applies at the next step.
    solid->SetLayer(4);
    Simulate(1.5f);
    EXPECT_LT(solid->transform()->position().y, -2.0f);
}

// A static collider on a layer that touches nothing is kept out of the simulation, yet rays
// find it where it is now, and it is solid again at its current place once its layer touches
// something.
TEST_F(ContactTest, ALayerThatTouchesNothingIsSeenByRaysAndComesBackWhereItMoved) {
    auto* floor = MakeFloor(0);
    floor->SetLayer(6);
    for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(6, layer);
    auto* ball = MakeBall("Ball", {3, 1, 0});
    Simulate(1.0f);
    EXPECT_LT(ball->transform()->position().y, -2.0f);
    EXPECT_EQ(world().GetStats().staticColliders, 1);

    floor->transform()->SetPosition({0, -10.5f, 0});  // top at -10
    const Ray down({0, 5, 0}, {0, -1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit, Physics::kInfinity, 1 << 6));
    EXPECT_EQ(hit.collider->name(), "Floor");
    EXPECT_NEAR(hit.distance, 15.0f, 1e-3f);
    // The mask leaves out the floor's layer, and the ball at x = 3 is off the ray, so nothing is
    // hit.
    EXPECT_FALSE(Physics::Raycast(down, hit, Physics::kInfinity, 1 << 0));

    Physics::IgnoreLayerCollision(6, 0, false);
    ball->transform()->SetPosition({3, -8, 0});
    // The ball still carries the speed of its fall. Cleared, it drops from -8 and rests half a
    // unit above the floor's new top: -10 + 0.5 = -9.5.
    BodyOf(ball)->SetVelocity({0, 0, 0});
    Simulate(1.5f);
    EXPECT_NEAR(ball->transform()->position().y, -9.5f, 0.02f);
}

TEST_F(ContactTest, DestroyingAnObjectInsideACallbackIsSafe) {
    struct Killer : Component {
        // Asks for the ball's destruction while the contact is still being reported. The recorder
        // on the same zone must nevertheless log all five entries.
        void OnTriggerEnter(Collider* other) override { Destroy(other->gameObject()); }
    };
    auto* zone = MakeZone({0, 0, 0}, {2, 2, 2});
    zone->AddComponent<Killer>();
    for (int i = 0; i < 5; ++i) MakeBall("Ball", {i * 0.1f, 2 + i * 0.3f, 0}, 0.1f);
    Simulate(2);
    EXPECT_EQ(zoneLog->Count("enter:Ball"), 5);
    EXPECT_EQ(world().GetStats().dynamicBodies, 0);
}

}  // namespace
