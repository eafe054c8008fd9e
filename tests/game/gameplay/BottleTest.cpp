/*
 * Pours simulated candies into a bottle and checks how they are counted, lost and frozen, then how
 * the guide lines, lid and sensor follow the chosen jar. The fixture makes the templates, the
 * bottle and a spawner; Pour drops candies from above, Simulate advances the physics, and the
 * tests read the bottle's list and count. Tests that need settled candies to keep their Rigidbody
 * turn destroyOnEnter off before pouring.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/BottleTemplate.h"
#include "game/content/PhysicsShapes.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/CandySenzor.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/JarDefinition.h"
#include "game/gameplay/MeshColor.h"
#include "tests/support/PhysicsTestScene.h"

using namespace engine;
using namespace game;

namespace {

class BottleTest : public test::PourTest {
protected:
    void SetUp() override {
        PourTest::SetUp();
        // The jar, cap and colour lists must be filled before MakeBottle, because a new bottle
        // already shows a jar.
        jarModel = StraightJar("Test", 1.0f, 3.0f);
        context.set.jars = {JarTemplate(jarModel)};
        context.set.caps = {LidTemplate("Lid")};
        context.set.colors = {Colors::red, Colors::blue};
        candy = CandyTemplate(Kind("A"));
        bottle = MakeBottle({0, 0, 0});
        sensor = bottle->candySensor.get();
        sensor->onCandyLost.AddListener(this, [this](Collider*) { ++lost; });
        auto* go = GameObject::Create("Drop");
        drop = go->AddComponent<CandySpawner>();
        drop->spawnRadiusSingle = 0.4f;
        drop->Init({candy}, {0});
    }
    // Spreads the spawn heights 0.3 apart, as all n candies are created without a physics step
    // between them: Pour(20) uses heights from 4.0 to 9.7.
    void Pour(int n, float height = 4.0f) {
        for (int i = 0; i < n; ++i) drop->SpawnSingle({0, height + 0.3f * i, 0});
    }
    JarModel jarModel;
    const Template* candy = nullptr;
    BottleController* bottle = nullptr;
    CandySenzor* sensor = nullptr;
    CandySpawner* drop = nullptr;
    int lost = 0;
};

TEST_F(BottleTest, EachEntryIsCountedOnceAndAgainAfterLeavingAndComingBack) {
    sensor->destroyOnEnter = false;
    context.dontFinishLevel = true;  // stay dynamic, so one can be lifted out
    Pour(20);
    Simulate(4);
    EXPECT_EQ(CandiesInside(jarModel, {0, 0, 0}), 20);
    EXPECT_EQ(bottle->candiesCount(), 20.0f);
    EXPECT_EQ(lost, 0);

    GameObject* one = bottle->candiesList().front()->gameObject();
    one->transform()->SetPosition({0, 6, 0});  // out through the top, then it falls back in
    Simulate(3);
    EXPECT_EQ(lost, 1);
    // The count is a running total of entries, not the number inside: 20 first entries and one
    // return make 21, while the jar still holds 20.
    EXPECT_EQ(bottle->candiesCount(), 21.0f);
    EXPECT_EQ(CandiesInside(jarModel, {0, 0, 0}), 20);
}

TEST_F(BottleTest, LandedCandiesTurnKinematicAfterTheirTimeUnlessTheLevelNeverEnds) {
    sensor->destroyOnEnter = false;
    for (bool never : {false, true}) {
        context.dontFinishLevel = never;
        // Marks where this round's candies begin in the list, so the checks below skip entries
        // from the earlier round.
        const std::size_t first = bottle->candiesList().size();
        Pour(5);
        // Long enough for candies to be registered, but short enough that none has turned
        // kinematic yet.
        Simulate(0.6f);  // they are inside now
        const auto& landed = bottle->candiesList();
        ASSERT_GT(landed.size(), first);
        for (std::size_t i = first; i < landed.size(); ++i)
            EXPECT_FALSE(landed[i]->GetComponent<Rigidbody>()->isKinematic());
        Simulate(2);
        for (std::size_t i = first; i < landed.size(); ++i)
            EXPECT_EQ(landed[i]->GetComponent<Rigidbody>()->isKinematic(), !never)
                << "dontFinishLevel " << never;
        // Empties the jar so that the second round does not pour onto the first round's candies.
        for (auto* c : Candies()) DestroyImmediate(c);
    }
}

TEST_F(BottleTest, CandyThatBouncedOutIsNotStoppedInTheAir) {
    sensor->destroyOnEnter = false;
    Pour(1);
    Simulate(0.6f);
    ASSERT_EQ(bottle->candiesCount(), 1.0f);
    GameObject* one = bottle->candiesList().front()->gameObject();
    // The candy has already been registered, so leaving must cancel its pending stop. Ending below
    // y 0 shows that it kept falling.
    one->transform()->SetPosition({4, 2, 0});  // out over the side, falling past the jar
    Simulate(2);
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(one->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_LT(one->transform()->position().y, 0.0f);
}

TEST_F(BottleTest, FrozenCandiesMoveUnderTheBottleAndLoseTheirBodies) {
    // Here destroyOnEnter keeps its default, so settled candies lose their Rigidbody altogether
    // instead of turning kinematic.
    Pour(10);
    Simulate(4);
    ASSERT_EQ(bottle->candiesCount(), 10.0f);
    for (auto& c : bottle->candiesList()) {
        EXPECT_EQ(c->transform()->parent(), bottle->transform());
        EXPECT_EQ(c->GetComponent<Rigidbody>(), nullptr);
    }
    EXPECT_TRUE(sensor->candies.empty());
    EXPECT_EQ(world().GetStats().dynamicBodies, 0);
    EXPECT_EQ(CandiesInside(jarModel, {0, 0, 0}), 10);
    // Frozen candies are scenery: they move with the bottle.
    bottle->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(CandiesInside(jarModel, {5, 0, 0}), 10);
}

TEST_F(BottleTest, GuideLinesOnlyInEarlyLevelsOnePerRunOfEntities) {
    context.level.entities.resize(3);
    context.level.entities[0].count = 0.5f;
    context.level.entities[0].candy = candy;
    context.level.entities[1].count = 0.3f;
    context.level.entities[2].count = 0.2f;
    // Each row pairs an entity index with a share of that entity, and neighbouring rows of one
    // entity share a line. Entity 0 gives 0.5 * 0.6 + 0.5 * 0.4 = 0.5, entity 1 adds 0.3 to reach
    // 0.8, and entity 2 adds 0.2 * 0.5 twice to reach 1.0. Five rows therefore make three lines.
    context.level.ratios = {{0, 0.6f}, {0, 0.4f}, {1, 1.0f}, {2, 0.5f}, {2, 0.5f}};
    struct Case {
        int absolute;
        int lines;
    };
    // Levels 1 and 9 are the ends of the range with lines; 0 and 10 lie just outside it. Level 10
    // follows 9 so that lines drawn before must not remain.
    for (const Case c : {Case{0, 0}, Case{1, 3}, Case{9, 3}, Case{10, 0}}) {
        context.absoluteLevelIndex = c.absolute;
        // Without this, the log check could be met by a message from an earlier case.
        Log::Clear();
        bottle->ShowJarModel(0);
        JarDefinition* def = bottle->GetJarDef();
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->colorIndex(), c.lines) << "absolute level " << c.absolute;
        if (c.lines == 0) {
            EXPECT_EQ(def->GetLine(1).position, JarDefinition::CLEARED_POSITION);
            continue;
        }
        EXPECT_NEAR(def->GetLine(1).position, 0.5f, 1e-5f);
        EXPECT_NEAR(def->GetLine(2).position, 0.8f, 1e-5f);
        EXPECT_NEAR(def->GetLine(3).position, 1.0f, 1e-5f);
        EXPECT_EQ(def->GetLine(2).color, bottle->glassLinesColor);
        EXPECT_TRUE(Log::Contains("Entity: 0 (A) ENTITY: 0.5, RATIO: 0.6, SEGMENT: 0.3, SUM: 0.5"));
    }
}

TEST_F(BottleTest, JarIndexOutsideTheListLeavesNoModel) {
    GameObject* first = bottle->GetJar();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->parent(), bottle->jarTrsRef.get());
    // The list holds one jar, so these are the nearest invalid indices on either side of 0.
    for (int index : {-1, 1}) {
        bottle->ShowJarModel(index);
        EXPECT_EQ(bottle->GetJar(), nullptr);
        EXPECT_EQ(bottle->GetJarDef(), nullptr);
    }
    EXPECT_FALSE(first->activeSelf()) << "the old model is hidden, not destroyed";
    EXPECT_TRUE(first->alive());
}

TEST_F(BottleTest, LidSitsOnTheJarsAnchorInItsColour) {
    // Cap 0 is the only lid, and colour 1 is the second entry of the colour list, blue.
    bottle->ShowLeadModel(0, 1);
    GameObject* lid = bottle->GetCap();
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->transform()->parent(), bottle->GetJarDef()->leadSpawnTrs.get());
    EXPECT_EQ(lid->GetComponent<MeshColor>()->color, Colors::blue);
    // Index 3 is past the single cap, so no new lid replaces the old one, yet the old one must
    // still be hidden.
    bottle->ShowLeadModel(3, 0);
    EXPECT_FALSE(lid->activeSelf());
}

TEST_F(BottleTest, SensorTakesTheRoomOfTheShownJar) {
    const LocalBox room = PhysicsShapes::JarInterior(jarModel);
    // The test shows no jar itself, so the box must have been fitted while the fixture made the
    // bottle.
    auto* box = sensor->GetComponent<BoxCollider>();
    EXPECT_NEAR(box->size().x, room.size.x, 1e-4f);
    EXPECT_NEAR(box->center().y, room.center.y, 1e-4f);
}

}  // namespace
