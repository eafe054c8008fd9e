/*
 * Runs small physics scenes for a fixed simulated time and checks where the bodies end up, mostly
 * by reading their transforms and at times the world's counters. A scene is built from objects
 * with colliders, with a rigidbody where something should move, and then stepped. Resting heights
 * follow from the shapes: a ball of radius 0.5 on a floor at 0 has its centre at 0.5. Tests that
 * repeat a scene in a loop destroy its objects at the end of each pass, so that passes do not
 * touch each other. One test replaces the fixture's engine with its own to compare whole runs by
 * hash.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/PhysicsTest.h"

using namespace engine;

namespace {

class BodyTest : public test::PhysicsTest {};

TEST_F(BodyTest, BallFallsOntoFloorWritesItsPoseBackAndSleeps) {
    MakeFloor(0);
    auto* ball = MakeBall("Ball", {0, 3, 0});
    // Free fall for 0.3 s is about 0.44 units, which puts the ball near 2.56, well below the 2.8
    // asked for and still in the air.
    Simulate(0.3f);
    EXPECT_LT(ball->transform()->position().y, 2.8f) << "a dynamic body writes its pose to the transform";
    Simulate(4);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_TRUE(BodyOf(ball)->IsSleeping());
    EXPECT_EQ(world().GetStats().sleepingBodies, 1);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    MakeFloor(0);
    auto* pusher = MakeBall("Pusher", {-3, 0.5f, 0}, 0.5f, true);
    auto* ball = MakeBall("Ball", {0, 0.5f, 0});
    Simulate(0.5f);
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.05 make 3 units, from x = -3 to 0. Both radii are 0.5, so a pushed ball
        // must end about 1 unit ahead, and 0.8 leaves some room.
        pusher->transform()->Translate({0.05f, 0, 0}, Space::World);
        StepFrames(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 0.0f, 1e-4f)
        << "nothing moves a kinematic body but its transform";
    EXPECT_GT(ball->transform()->position().x, 0.8f) << "the kinematic body pushed the ball";
}

TEST_F(BodyTest, MovingAStaticColliderMovesItAndWakesWhatRestsOnIt) {
    // The box is 1 high around y = -0.5, so its top lies at 0 and the ball comes to rest at 0.5.
    auto* shelf = MakeBox("Shelf", {0, -0.5f, 0}, {2, 1, 2});
    auto* ball = MakeBall("Ball", {0, 1, 0});
    Simulate(4);
    // The scene has to reach sleep first: a ball still awake would fall anyway and show nothing
    // about waking.
    ASSERT_TRUE(BodyOf(ball)->IsSleeping());
    shelf->transform()->SetPosition({10, -0.5f, 0});
    Simulate(1);
    EXPECT_LT(ball->transform()->position().y, -1.0f) << "the shelf left; the ball falls";
}

TEST_F(BodyTest, CollidersOnChildrenFormOneBody) {
    MakeFloor(0);
    auto* root = GameObject::Create("Dumbbell");
    root->transform()->SetPosition({0, 3, 0});
    for (float x : {-1.0f, 1.0f}) {
        auto* end = GameObject::Create("End", root->transform());
        end->transform()->SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    // The body comes last, so it has to take up colliders that already sit on the children.
    root->AddComponent<Rigidbody>();
    Simulate(4);
    // Two here would mean that each end fell as a body of its own.
    EXPECT_EQ(world().GetStats().dynamicBodies, 1);
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(
        std::abs(root->transform()->GetChild(0)->position().x - root->transform()->GetChild(1)->position().x),
        2.0f, 1e-3f)
        << "the children keep their places on the body";
}

TEST_F(BodyTest, DestroyingTheBodyLeavesItsColliderStatic) {
    MakeFloor(0);
    auto* lower = MakeBall("Lower", {0, 0.5f, 0});
    Simulate(1);
    // Removes the rigidbody component alone; the object and its sphere stay.
    DestroyImmediate(BodyOf(lower));
    lower->transform()->SetPosition({0, 2, 0});  // a static collider follows its transform
    auto* upper = MakeBall("Upper", {0, 4, 0});
    Simulate(3);
    // The floor and the lower ball. The upper one still has its body and is not counted here.
    EXPECT_EQ(world().GetStats().staticColliders, 2);
    EXPECT_NEAR(lower->transform()->position().y, 2.0f, 1e-5f);
    // The lower centre at 2 plus two radii of 0.5 gives 3.
    EXPECT_NEAR(upper->transform()->position().y, 3.0f, 0.05f)
        << "the upper ball rests on the now static one";
}

TEST_F(BodyTest, DeactivatingTakesTheBodyOutAndActivatingPutsItBack) {
    MakeFloor(0);
    auto* ball = MakeBall("Ball", {0, 5, 0});
    Simulate(0.2f);
    ball->SetActive(false);
    // Read after the deactivation, so the exact comparison below fails if anything still writes to
    // the transform.
    const float y = ball->transform()->position().y;
    Simulate(0.5f);
    EXPECT_EQ(world().GetStats().dynamicBodies, 0);
    EXPECT_EQ(ball->transform()->position().y, y);
    ball->SetActive(true);
    // From a little under 5 the ball needs about one second to land; the rest of the time lets it
    // settle.
    Simulate(3);
    EXPECT_EQ(world().GetStats().dynamicBodies, 1);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(BodyTest, ForceModesChangeVelocityByTheirRules) {
    struct Case {
        ForceMode mode;
        float expectedDv;  // for a push of 4 along x on a body of mass 2 over one 0.02 s step
    };
    // Force divides by the mass and multiplies by the step: 4 / 2 * 0.02 = 0.04. Acceleration
    // leaves out the mass: 0.08. Impulse leaves out the step: 2. VelocityChange leaves out both:
    // 4.
    const Case cases[] = {{ForceMode::Force, 4.0f / 2 * 0.02f},
                          {ForceMode::Acceleration, 4.0f * 0.02f},
                          {ForceMode::Impulse, 4.0f / 2},
                          {ForceMode::VelocityChange, 4.0f}};
    for (const Case& c : cases) {
        auto* ball = MakeBall("Ball", {0, 10, 0});
        auto* rb = BodyOf(ball);
        // A mass other than 1 is needed, or the modes that divide by it would give the same result
        // as those that do not.
        rb->SetMass(2);
        rb->SetUseGravity(false);
        // Brings the new ball and its settings into the world before the push.
        Physics::SyncTransforms();
        rb->AddForce({4, 0, 0}, c.mode);
        // One step of known length, called directly, because the expected values for Force and
        // Acceleration depend on it and a frame need not hold exactly one step.
        world().FixedStep(0.02f);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f) << "mode " << static_cast<int>(c.mode);
        DestroyImmediate(ball);
    }
}

TEST_F(BodyTest, VelocitySetBeforeTheBodyEntersTheWorldIsKept) {
    auto* ball = MakeBall("Ball", {0, 0, 0});
    auto* rb = BodyOf(ball);
    rb->SetUseGravity(false);
    // Set with no sync or step before it, so the value has to wait in the component until the
    // first step takes the body in. That step then moves it by -5 * 0.02 = -0.1.
    rb->SetVelocity({0, -5, 0});
    world().FixedStep(0.02f);
    EXPECT_NEAR(ball->transform()->position().y, -0.1f, 1e-4f);
}

TEST_F(BodyTest, ContinuousDetectionStopsAFastBallAtAThinWall) {
    // In discrete mode the centre goes from z = -1 to 0.2 in one step. Ball and wall touch only
    // while it is within 0.1 + 0.01 = 0.11 of zero, so no step ever finds them in contact. The
    // first pass proves that the setup really tunnels; without it the second would prove little.
    for (auto mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::ContinuousSpeculative}) {
        auto* wall = MakeBox("Wall", {0, 0, 0}, {4, 4, 0.02f});
        auto* ball = MakeBall("Ball", {0, 0, -1}, 0.1f);
        auto* rb = BodyOf(ball);
        rb->SetUseGravity(false);
        rb->SetCollisionDetectionMode(mode);
        rb->SetVelocity({0, 0, 60});  // 1.2 units per step, six diameters
        Simulate(0.2f);
        const float z = ball->transform()->position().z;
        if (mode == CollisionDetectionMode::Discrete)
            EXPECT_GT(z, 0.5f) << "without it the ball passes through";
        else
            EXPECT_LT(z, 0.0f) << "the sweep stops the ball in front of the wall";
        DestroyImmediate(ball);
        DestroyImmediate(wall);
    }
}

TEST_F(BodyTest, ConcaveMeshCarriesABall) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Both triangles are wound so that their normals point up, towards the ball: for 0, 2, 1 the
    // cross product of the edges (10, 0, 10) and (10, 0, 0) is (0, 100, 0).
    mesh->indices = {0, 2, 1, 0, 3, 2};
    GameObject::Create("Ground")->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    // Placed off the diagonal x = z, the edge shared by both triangles, so the ball comes down on
    // the face of one of them.
    auto* ball = MakeBall("Ball", {0.3f, 2, 0.2f}, 0.25f);
    Simulate(3);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f);
}

TEST_F(BodyTest, ConvexHullGivesABodyItsShape) {
    MakeFloor(0);
    auto cube = std::make_shared<CollisionMesh>();
    // Bits 0, 1 and 2 of i choose the sign of x, y and z, which gives all eight corners once. For
    // i = 5 the corner is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        cube->vertices.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    cube->indices = {0, 1, 2};  // a hull needs points only
    auto* box = GameObject::Create("Hull");
    box->transform()->SetPosition({0, 2, 0});
    auto* mc = box->AddComponent<MeshCollider>();
    mc->SetSharedMesh(cube);
    // Made convex before the rigidbody is added, so the body has a hull from its start.
    mc->SetConvex(true);
    box->AddComponent<Rigidbody>();
    Simulate(3);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, BouncinessCombinesByTheStrongerMode) {
    struct Case {
        PhysicsMaterialCombine mode;
        float minHeight, maxHeight;  // peak after the first bounce from 2 units up
    };
    // Rebound height goes with the square of the bounciness: 0.9 * 0.9 * 2 = 1.62, inside the
    // range for Maximum. Minimum has to use the floor's lower value and stay under 0.65. Its lower
    // limit of -1 is no limit at all, as the peak starts from 0.
    const Case cases[] = {{PhysicsMaterialCombine::Minimum, -1.0f, 0.65f},
                          {PhysicsMaterialCombine::Maximum, 1.4f, 2.2f}};
    for (const Case& c : cases) {
        auto* floor = MakeFloor(0);
        auto ballMat = std::make_shared<PhysicsMaterial>("Bouncy", 0.6f, 0.9f);
        // Only the ball's material asks for this mode, so the result shows which of the two modes
        // the contact used.
        ballMat->bounceCombine = c.mode;
        // The centre starts at 2.5, which leaves 2 units between the underside and the floor.
        auto* ball = MakeBall("Ball", {0, 2.5f, 0});
        ball->GetComponent<SphereCollider>()->SetSharedMaterial(ballMat);
        Simulate(0.65f);  // lands at about 0.64 s
        // Measured only from the landing on; a sample taken earlier in the fall would be higher
        // than the bounce and pass for the peak.
        float peak = 0;
        for (int i = 0; i < 60; ++i) {
            StepFrames(1);
            // Less the radius, this is the height of the ball's underside above the floor.
            peak = std::max(peak, ball->transform()->position().y - 0.5f);
        }
        EXPECT_GE(peak, c.minHeight) << static_cast<int>(c.mode);
        EXPECT_LE(peak, c.maxHeight) << static_cast<int>(c.mode);
        DestroyImmediate(ball);
        DestroyImmediate(floor);
    }
}

// What the scene below comes to on x86-64 Linux with Debian's Bullet, so that a build which
// moves the physics shows it. When a change moves it on purpose (a solver setting, a new
// Bullet), put the hash the failure prints here in the same commit and say why.
constexpr std::uint64_t kGoldenPoses = 0x6da4788159115f3aull;

// Equal seeds must give equal poses within one process, and on one platform also the committed
// hash. Since each random draw moves on the same sequence, adding, removing or reordering draws or
// objects in the scene changes the hash.
TEST_F(BodyTest, SameSeedAndInputsGiveTheSamePoses) {
    auto run = [](std::uint32_t seed) {
        EngineOptions o;
        o.seed = seed;
        // Owned by the lambda, so this engine is gone when the run returns and the next can make
        // its own. The hash is taken before that, while the objects still exist.
        auto e = std::make_unique<Engine>(o);
        auto* floor = GameObject::Create("Floor");
        // The box is 1 high around the origin, so its top at y = 0.5 meets the low edge of the
        // ramp.
        floor->AddComponent<BoxCollider>()->SetSize({6, 1, 6});
        // A ramp of triangles over half the floor, and bodies of every kind: spheres,
        // capsules, and compounds of a box with a sphere on a child.
        auto ramp = std::make_shared<CollisionMesh>();
        ramp->vertices = {{-3, 0.5f, -3}, {0, 0.5f, -3}, {0, 1.5f, 3}, {-3, 1.5f, 3}};
        ramp->indices = {0, 2, 1, 0, 3, 2};
        GameObject::Create("Ramp")->AddComponent<MeshCollider>()->SetSharedMesh(ramp);
        std::vector<GameObject*> balls;
        for (int i = 0; i < 120; ++i) {
            auto* b = GameObject::Create("Ball");
            // Start heights climb from 3 to 14.9 before the random offset, so the bodies rain down
            // one after another and pile up, which brings many contacts into the hash. Position
            // and rotation are drawn in separate statements, which fixes the order of the draws.
            b->transform()->SetPosition(glm::vec3(0, 3 + i * 0.1f, 0) + Random::insideUnitSphere() * 1.5f);
            b->transform()->SetRotation(Random::rotationUniform());
            if (i % 3 == 0) {
                b->AddComponent<SphereCollider>()->SetRadius(0.15f);
            } else if (i % 3 == 1) {
                auto* capsule = b->AddComponent<CapsuleCollider>();
                capsule->SetRadius(0.1f);
                capsule->SetHeight(0.4f);
            } else {
                b->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
                auto* knob = GameObject::Create("Knob");
                knob->transform()->SetParent(b->transform(), false);
                // The knob reaches from 0.07 to 0.23 along x while the box ends at 0.1, so it
                // sticks out on one side and makes the shape lopsided.
                knob->transform()->SetLocalPosition({0.15f, 0, 0});
                knob->AddComponent<SphereCollider>()->SetRadius(0.08f);
            }
            b->AddComponent<Rigidbody>()->SetCollisionDetectionMode(
                CollisionDetectionMode::ContinuousSpeculative);
            balls.push_back(b);
        }
        e->StepSeconds(3);
        return test::PhysicsTest::HashPoses(balls);
    };
    engine_.reset();  // one engine at a time
    const auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    // A different seed has to show in the result; a hash that ignored the poses would pass the
    // check above.
    EXPECT_NE(a, c);
#if defined(__x86_64__) && defined(__linux__)
    EXPECT_EQ(a, kGoldenPoses)
        << "the poses differ from the committed ones; if the physics changed on purpose, "
           "set kGoldenPoses to 0x"
        << std::hex << a << "ull";
#endif
    // Gives the fixture an engine again for whatever runs after the body of the test. The checks
    // above do not return on failure, so this line is reached in that case too.
    engine_ = std::make_unique<Engine>(Options());
}

}  // namespace

// Repeats a level's life 200 times and compares the world's cache counters with those from before
// the first.
TEST_F(BodyTest, ShapesAndMeshesOfDestroyedObjectsAreLetGo) {
    // Each level builds its own jar mesh and shapes of many sizes: nothing of them may stay.
    auto stats = [] { return PhysicsWorld::Current().GetStats(); };
    const auto before = stats();
    for (int level = 0; level < 200; ++level) {
        // A new mesh object each time, although its contents are equal, so an entry kept for each
        // one would add up to 200.
        auto mesh = std::make_shared<CollisionMesh>();
        mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
        mesh->indices = {0, 2, 1, 0, 3, 2};
        auto* jar = GameObject::Create("Jar");
        jar->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
        // Radii run from 0.1 to 0.299, a different one per level, so no level can reuse the sphere
        // of another.
        auto* ball = MakeBall("Ball", {0, 2, 0}, 0.1f + 0.001f * static_cast<float>(level));
        StepFrames(1);
        DestroyImmediate(ball);
        DestroyImmediate(jar);
        StepFrames(1);
    }
    EXPECT_LE(stats().cachedMeshes, before.cachedMeshes + 1);
    // 200 sizes were made and at most 140 may remain, so old shapes have to be dropped along the
    // way. The limit allows some to be kept for a while.
    EXPECT_LE(stats().cachedShapes, before.cachedShapes + 140);
}
