#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/JarController.h"
#include "tests/support/PhysicsTestScene.h"

using namespace engine;
using namespace game;

namespace {

class PourSettleTest : public test::PourTest {
protected:
    /// Pours `count` candies from a dispenser over a bottle, then waits `settle` seconds.
    void PourAndSettle(const JarModel& jarModel, float candySize, int count, float settle) {
        context.set.jars = {JarTemplate(jarModel)};
        bottle = MakeBottle({0, 0, 0});
        const float rim = jarModel.profile.back().height;
        dispenser = MakeDispenser({0, rim + 0.6f, 0}, {CandyTemplate(Kind("A", candySize))});
        dispenser->push(true);
        for (int made = 0; made < count; made = static_cast<int>(Candies().size())) {
            dispenser->maxCandiesToSpawn = std::min(10, count - made + 1);  // end on the count exactly
            StepFrames(1);
        }
        dispenser->push(false);
        Simulate(settle);
    }
    BottleController* bottle = nullptr;
    JarController* dispenser = nullptr;
};

TEST_F(PourSettleTest, SixHundredCandiesSettleInsideTheJarAndStopCosting) {
    // Frozen as they land, 600 candies of 0.28 fill the widest jar of the catalogue to the brim: this one
    // is taller than the catalogue's so that the pour is the test, not an overflow.
    const JarModel jar = StraightJar("Big", 1.2f, 4.2f);
    PourAndSettle(jar, 0.28f, 600, 20);
    const auto candies = Candies();
    const int made = static_cast<int>(candies.size());
    ASSERT_EQ(made, 600);
    EXPECT_EQ(CandiesInside(jar, {0, 0, 0}), made) << "none left the jar or passed through its glass";
    int moving = 0;
    for (auto* c : candies) {
        auto* body = c->GetComponent<Rigidbody>();
        if (body && !body->IsSleeping()) ++moving;
    }
    EXPECT_EQ(moving, 0) << "every candy sleeps or is frozen";
    const auto stats = world().GetStats();
    EXPECT_EQ(stats.dynamicBodies, 0);
    EXPECT_GE(stats.staticColliders, made);
}

TEST_F(PourSettleTest, SameSeedPoursTheSameJar) {
    // Two engines in turn with the same seed: the pour must come out bit for bit the same.
    std::uint64_t hashes[2] = {};
    for (auto& h : hashes) {
        TearDown();
        SetUp();
        PourAndSettle(StraightJar("Jar", 1.0f, 3.0f), 0.3f, 150, 1);
        h = HashPoses(Candies());
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
