/*
 * Casts rays into small scenes and checks the collider hit, the distance, the point and the
 * normal. No test steps the simulation: the rays have to see objects that were only just created
 * or moved. Expected distances run to the near face of a box, which is its centre less half its
 * depth.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/PhysicsTest.h"

using namespace engine;

namespace {

class RaycastTest : public test::PhysicsTest {};

TEST_F(RaycastTest, ReturnsTheNearestHitOnTheMaskedLayers) {
    auto* near = MakeBox("Near", {0, 0, 5}, {2, 2, 1});
    near->SetLayer(2);
    auto* far = MakeBox("Far", {0, 0, 10}, {2, 2, 1});
    far->SetLayer(5);
    // The direction has length 2 on purpose. Distances must still come out in world units: 4.5 for
    // the near box, not 2.25.
    const Ray ray({0, 0, 0}, {0, 0, 2});

    struct Case {
        int mask;
        float maxDistance;
        const char* hit;  // nullptr: no hit
        float distance;
    };
    // The near faces lie at 5 - 0.5 = 4.5 and 10 - 0.5 = 9.5. Masking layer 5 alone looks past the
    // near box, a limit of 9 ends just short of the far one, and layer 7 holds nothing.
    const Case cases[] = {
        {Physics::kDefaultRaycastLayers, Physics::kInfinity, "Near", 4.5f},
        {1 << 5, Physics::kInfinity, "Far", 9.5f},
        {1 << 5, 9.0f, nullptr, 0},
        {1 << 7, Physics::kInfinity, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = Physics::Raycast(ray, hit, c.maxDistance, c.mask);
        ASSERT_EQ(got, c.hit != nullptr) << "mask " << c.mask;
        // A miss was expected here, and the fields of the hit mean nothing then.
        if (!got) continue;
        EXPECT_EQ(hit.collider->name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along z, so the point's z equals the distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        EXPECT_EQ(hit.rigidbody(), nullptr);
    }
}

TEST_F(RaycastTest, SeesNewAndMovedCollidersAtOnceAndNamesTheChildOfACompound) {
    auto* box = MakeBox("Box", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    box->transform()->SetPosition({0, 0, 8});
    // Same ray, with no frame in between: the new distance of 8 - 0.5 = 7.5 shows that the move
    // was picked up by the query itself.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    auto* body = GameObject::Create("Body");
    body->transform()->SetPosition({3, 0, 0});
    for (int i = 0; i < 2; ++i) {
        auto* part = GameObject::Create(i ? "Top" : "Bottom", body->transform());
        part->transform()->SetLocalPosition({0, i * 2.0f, 0});
        part->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // At y = 2 the ray meets the upper sphere only, as the lower one ends at 0.5. The collider
    // reported is the child's, the rigidbody its parent's.
    ASSERT_TRUE(Physics::Raycast(Ray({3, 2, -5}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->name(), "Top");
    EXPECT_EQ(hit.rigidbody(), rb);
}

}  // namespace
