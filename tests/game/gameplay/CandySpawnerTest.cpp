/*
 * Runs real spawner components in a small physics scene and checks what comes out: ids, velocity,
 * pooling, decorative stacks, and how spawned candies meet destroyers, jars and force volumes.
 * MakeSpawner builds the spawner at height 10 and has already run Init when it returns, so later
 * field changes such as startVelocity or rows act on the next spawn. Tests that need motion then
 * advance the world with Simulate and compare positions, velocities or sound counts. The others
 * read the result straight after the spawn call, before gravity has had a step to act.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/AddForceOnContains.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/CandyDestroyer.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/CollisionEvents.h"
#include "game/services/Sfx.h"
#include "tests/support/PhysicsTestScene.h"

using namespace engine;
using namespace game;

namespace {

class CandySpawnerTest : public test::PourTest {
protected:
    // kinds and ids run in parallel, one id per template. reuse and poolSize have to be set before
    // Init, because the pool test expects the pool to be filled as soon as this returns, with no
    // frame stepped.
    CandySpawner* MakeSpawner(std::vector<const Template*> kinds, std::vector<int> ids, bool reuse = false,
                              int poolSize = 0) {
        auto* go = GameObject::Create("Spawner");
        go->transform()->SetPosition({0, 10, 0});
        auto* s = go->AddComponent<CandySpawner>();
        s->reuse = reuse;
        s->poolSize = poolSize;
        s->Init(std::move(kinds), std::move(ids));
        return s;
    }
};

TEST_F(CandySpawnerTest, SingleCandiesTakeTheIdsOfTheirKindsAlternatingStrictly) {
    const Template* a = CandyTemplate(Kind("A"));
    const Template* b = CandyTemplate(Kind("B"));
    struct Case {
        std::vector<const Template*> kinds;
        std::vector<int> ids;
        std::vector<int> expected;
    };
    // The ids differ from the list positions, so a spawner that handed out the index would fail.
    // Two kinds with ids 2 and 7 must give 2, 7, 2, 7, which covers the wrap back to the first
    // kind.
    const Case cases[] = {{{a}, {4}, {4, 4, 4, 4}}, {{a, b}, {2, 7}, {2, 7, 2, 7}}};
    for (const Case& c : cases) {
        auto* spawner = MakeSpawner(c.kinds, c.ids);
        std::vector<int> got;
        std::vector<std::string> titles;
        for (int i = 0; i < 4; ++i) {
            GameObject* candy = spawner->SpawnSingle({0, 10, 0});
            got.push_back(candy->GetComponent<Candy>()->id);
            titles.push_back(candy->GetComponent<Candy>()->title);
        }
        EXPECT_EQ(got, c.expected);
        // Titles come from the templates, so this shows that template and id advance together.
        if (c.kinds.size() == 2) {
            EXPECT_EQ(titles, (std::vector<std::string>{"A", "B", "A", "B"}));
        }
    }
}

TEST_F(CandySpawnerTest, SingleCandyFallsFastWithTheSpawnersMaterial) {
    auto* spawner = MakeSpawner({CandyTemplate(Kind("A"))}, {0});
    spawner->candyPhysicsMaterial = std::make_shared<PhysicsMaterial>("Slick", 0.1f, 0.0f);
    spawner->startVelocity = 6;
    bool sawInactive = false;
    // The callback runs inside SpawnSingle, so the flag can be asserted right after the call.
    GameObject* candy = spawner->SpawnSingle({0, 10, 0}, [&](GameObject*) { sawInactive = true; });
    ASSERT_TRUE(sawInactive);
    EXPECT_TRUE(candy->activeSelf());
    // The start point may be scattered around the requested one by up to spawnRadiusSingle; the
    // small slack absorbs float rounding.
    EXPECT_LE(glm::length(candy->transform()->position() - glm::vec3(0, 10, 0)),
              spawner->spawnRadiusSingle + 1e-4f);
    auto* body = candy->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
    // startVelocity is a downward speed: 6 becomes (0, -6, 0). The exact comparison holds because
    // no physics step has added gravity yet.
    EXPECT_EQ(body->velocity(), glm::vec3(0, -6, 0));
    EXPECT_EQ(candy->GetComponent<Collider>()->sharedMaterial(), spawner->candyPhysicsMaterial);
    Physics::SyncTransforms();
    EXPECT_EQ(world().GetStats().dynamicBodies, 1);
}

TEST_F(CandySpawnerTest, PoolIsReusedAndOverflowIsMadeWithoutPooling) {
    auto* spawner = MakeSpawner({CandyTemplate(Kind("A"))}, {0}, true, 2);
    // The outer index is the kind, the inner list its prepared candies, which wait inactive.
    ASSERT_EQ(spawner->pool[0].size(), 2u);
    for (auto& p : spawner->pool[0]) EXPECT_FALSE(p->activeSelf());

    GameObject* first = spawner->SpawnSingle({0, 10, 0});
    EXPECT_EQ(first, spawner->pool[0][0].get());
    GameObject* second = spawner->SpawnSingle({0, 10, 0});
    EXPECT_EQ(second, spawner->pool[0][1].get());
    // Both pooled candies are active by now, so this spawn has to make a third object.
    GameObject* third = spawner->SpawnSingle({0, 10, 0});
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(spawner->pool[0].size(), 2u) << "an overflow candy is not pooled";

    // Deactivating is all it takes to free a pooled candy; no return call is made to the spawner.
    first->SetActive(false);  // back in the pool
    EXPECT_EQ(spawner->SpawnSingle({0, 10, 0}), first);

    // A kind without a pool list is made afresh.
    auto* unpooled = MakeSpawner({CandyTemplate(Kind("B"))}, {1}, true, 0);
    // With poolSize 0 the outer list itself is empty, so a spawn has no pool[0] to look into
    // although reuse is on.
    EXPECT_TRUE(unpooled->pool.empty());
    EXPECT_NE(unpooled->SpawnSingle({0, 10, 0}), nullptr);
}

TEST_F(CandySpawnerTest, DecorativeStackFillsRingsOfStaticCandies) {
    auto* spawner = MakeSpawner({CandyTemplate(Kind("A")), CandyTemplate(Kind("B"))}, {0, 1});
    spawner->spawnRadius = 0.8f;
    spawner->candySize = 0.34f;  // E = 2 pi 0.8 / 0.34 = 14.78: 15 per ring
    spawner->rows = 3;
    // Without noise the positions are exact enough to compare with the ring formula.
    spawner->noise = 0;
    spawner->Spawn(Colors::white, false);
    auto* t = spawner->transform();
    ASSERT_EQ(t->childCount(), 45);
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* c = t->GetChild(i)->gameObject();
        EXPECT_EQ(c->layer(), LayerMask::NameToLayer("Camera1Only"));
        EXPECT_EQ(c->GetComponent<Rigidbody>(), nullptr) << "the stack keeps what the template carries";
        const glm::vec3 p = t->GetChild(i)->localPosition();
        EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 0.8f, 1e-4f);
        // Children are created ring by ring, so integer division gives the ring: child 31 is in
        // ring 31 / 15 = 2, at height 0.34 * 0.8 * 2 = 0.544.
        EXPECT_NEAR(p.y, 0.34f * 0.8f * static_cast<float>(i / 15), 1e-4f);
    }
    // Zero rows add nothing, and the 45 candies already there stay.
    spawner->rows = 0;
    spawner->Spawn(Colors::white, false);
    EXPECT_EQ(t->childCount(), 45);
}

TEST_F(CandySpawnerTest, DestroyerRetiresTaggedCandiesOnly) {
    auto* zone = MakeBox("Kill", {0, 0, 0}, {10, 1, 10});
    // As a trigger the zone lets bodies through, which the rock needs to end up below it.
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<CandyDestroyer>();
    auto* spawner = MakeSpawner({CandyTemplate(Kind("A"))}, {0});
    GameObject* candy = spawner->SpawnSingle({0, 3, 0});
    GameObject* rock = MakeBall("Rock", {3, 3, 0}, 0.2f);
    Simulate(1.5f);
    EXPECT_FALSE(candy->activeSelf());
    EXPECT_TRUE(candy->alive()) << "deactivated, not destroyed";
    EXPECT_TRUE(rock->activeSelf());
    EXPECT_LT(rock->transform()->position().y, -2.0f);
}

TEST_F(CandySpawnerTest, CollisionSoundPlaysOncePerCandyEvenAfterTwoJars) {
    for (float y : {0.0f, -3.0f}) {  // two tilted jar surfaces, one below the other
        auto* jar = MakeBox("Glass", {0, y, 0}, {4, 0.2f, 4});
        jar->transform()->SetRotation(Quaternion::Euler(0, 0, y == 0 ? 25.0f : -25.0f));
        jar->SetTag("Jar");
    }
    auto* spawner = MakeSpawner({CandyTemplate(Kind("A"))}, {0});
    // No scatter and no start speed put the candy exactly above the centre of the upper surface,
    // so the run is repeatable.
    spawner->spawnRadiusSingle = 0;
    spawner->startVelocity = 0;
    GameObject* candy = spawner->SpawnSingle({0, 1, 0});
    auto* floor = MakeFloor(-8);
    // The floor must not count as a jar, or landing on it could be mistaken for a jar contact.
    floor->SetTag("Untagged");
    // The counters outlive a single spawn, so they are cleared just before the part that is
    // measured.
    Sfx::ResetPlayedCounts();
    Simulate(4);
    EXPECT_LT(candy->transform()->position().y, -6.0f) << "it rolled off both";
    EXPECT_TRUE(candy->GetComponent<CollisionEvents>()->didCollide());
    EXPECT_EQ(Sfx::PlayedCount(SfxID::CandyCollided), 1);
}

TEST_F(CandySpawnerTest, ForceVolumePushesWhatIsInsideIt) {
    auto* zone = MakeBox("Lift", {0, 0, 0}, {4, 2, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* lift = zone->AddComponent<AddForceOnContains>();
    lift->forceDirection = {1, 0, 0};
    lift->forceValue = 30;
    // Acceleration mode leaves mass out of the sum: at 30 units the ball's centre covers the 2
    // units to the edge in about sqrt(2 * 2 / 30) = 0.37 s, well within the simulated second.
    lift->forceMode = ForceMode::Acceleration;
    auto* inside = MakeBall("Inside", {0, 0, 0}, 0.2f);
    auto* outside = MakeBall("Outside", {0, 0, 6}, 0.2f);
    // With gravity off the zone is the one source of motion, so the outside ball can be required
    // not to move at all.
    for (auto* b : {inside, outside}) BodyOf(b)->SetUseGravity(false);
    Simulate(1);
    EXPECT_GT(inside->transform()->position().x, 2.0f) << "pushed out of the volume";
    const float vx = BodyOf(inside)->velocity().x;
    Simulate(0.5f);
    EXPECT_NEAR(BodyOf(inside)->velocity().x, vx, 1e-3f) << "no push once it has left";
    EXPECT_EQ(outside->transform()->position(), glm::vec3(0, 0, 6));
}

}  // namespace
