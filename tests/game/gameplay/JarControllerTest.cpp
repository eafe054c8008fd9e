/*
 * Drives one dispenser through push(true) and push(false) and watches two results frame by frame:
 * the number of candies in the scene and the angle of the handle. The tests cover continuous
 * pouring in random bursts, a short push whose handle stroke must still finish, and the mode with
 * a fixed burst size. The physics of the poured candies plays no part in the checks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/JarController.h"
#include "tests/support/PhysicsTestScene.h"

using namespace engine;
using namespace game;

namespace {

class JarControllerTest : public test::PourTest {
protected:
    void SetUp() override {
        PourTest::SetUp();
        jar = MakeDispenser({0, 20, 0}, {CandyTemplate(Kind("A"))});
        // One frame lets the dispenser finish starting up before a test pushes it.
        StepFrames(1);
    }
    int Made() const { return static_cast<int>(Candies().size()); }
    // The angle is measured from the unrotated pose and is unsigned, so a stroke in either
    // direction reads as a growing number.
    float HandleAngle() const {
        return Quaternion::Angle(Quaternion::identity(), jar->handleTransform->localRotation());
    }
    JarController* jar = nullptr;
};

TEST_F(JarControllerTest, HeldDispenserBurstsAtOnceThenOneToNineEveryFifthToHalfSecond) {
    jar->push(true);
    StepFrames(1);
    int made = Made();
    EXPECT_GE(made, 1) << "the first burst comes in the first frame";
    EXPECT_LE(made, 9);
    std::vector<float> burstTimes{Time::time()};
    std::vector<int> sizes{made};
    while (Time::time() < 8) {
        StepFrames(1);
        const int now = Made();
        // Frames without new candies are skipped; bursts are at least 0.2 s apart, so one increase
        // is one burst.
        if (now == made) continue;
        sizes.push_back(now - made);
        burstTimes.push_back(Time::time());
        made = now;
    }
    // A middling gap of 0.35 s gives about 22 bursts in 8 s.
    ASSERT_GT(sizes.size(), 15u);
    EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), 1);
    EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()), 9);
    // Shows that the upper end of the size range is really reached, which the maximum check alone
    // would not.
    EXPECT_GT(std::count(sizes.begin(), sizes.end(), 9) + std::count(sizes.begin(), sizes.end(), 8), 0);
    for (std::size_t i = 1; i < burstTimes.size(); ++i) {
        const float gap = burstTimes[i] - burstTimes[i - 1];
        EXPECT_GE(gap, 0.2f - 1e-4f);
        EXPECT_LE(gap, 0.5f + 2.0f / 60 + 1e-4f);  // the timer is counted down frame by frame
    }
}

TEST_F(JarControllerTest, QuickPushStillFinishesTheWayDownBeforeGoingUp) {
    jar->startAngle = 0;
    jar->endAngle = 40;
    jar->push(true);
    StepFrames(1);
    EXPECT_GT(Made(), 0);
    StepFrames(2);
    // Released after three frames, 0.05 s, while the handle is still on its way down.
    jar->push(false);
    std::vector<float> angles;
    for (int i = 0; i < 40; ++i) {
        StepFrames(1);
        angles.push_back(HandleAngle());
    }
    const auto peak = std::max_element(angles.begin(), angles.end());
    // The bound sits a little under 40 because the angle is sampled once a frame and may miss the
    // very peak.
    EXPECT_GT(*peak, 37.0f) << "the way down was completed";
    EXPECT_TRUE(std::is_sorted(angles.begin(), peak)) << "down first";
    EXPECT_LT(angles.back(), 3.0f) << "then back up";
    const int afterRelease = Made();
    StepSeconds(1);
    EXPECT_EQ(Made(), afterRelease) << "no bursts once released";
}

TEST_F(JarControllerTest, FixedSizeModeGivesOneBurstPerPushFromTheLevelsIndex) {
    jar->useLimits = true;
    jar->candiesLimit = {3, 5};
    // The level's index picks the size, candiesLimit[1] = 5, for both pushes; the dispenser's own
    // limitIndex counts the pushes done.
    context.limitIndex = 1;
    for (int push = 1; push <= 2; ++push) {
        const int before = Made();
        jar->push(true);
        StepFrames(3);
        EXPECT_EQ(Made() - before, 5);
        // The push ends by itself after the burst; push(false) is never called here.
        EXPECT_FALSE(jar->isPushing);
        EXPECT_EQ(jar->limitIndex, push);
        StepSeconds(0.6f);  // let the handle come back to rest
    }
    // Past the list the dispenser pours as usual.
    jar->push(true);
    StepSeconds(1);
    EXPECT_TRUE(jar->isPushing);
}

}  // namespace
