/*
 * Pins the numeric rules of Mathf with small cases that can be checked by hand: how halves round,
 * where interpolation clamps, how angles wrap, and what happens at edges such as a zero-width
 * range. The functions are called with plain values and the tests share no state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Mathf.h"

namespace {

using engine::Mathf;

struct RoundCase {
    float in;
    int out;
};

TEST(MathfTest, RoundToIntHalvesToEven) {
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values outside the int
    // range saturate, where a plain cast would be undefined behaviour.
    const RoundCase cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},    {3.5f, 4},        {-0.5f, 0},
                               {-1.5f, -2}, {-2.5f, -2}, {0.49f, 0},   {0.51f, 1},       {-0.51f, -1},
                               {3.0f, 3},   {-7.0f, -7}, {2.4999f, 2}, {1e10f, INT_MAX}, {-1e10f, INT_MIN}};
    for (const RoundCase& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << "input " << c.in;
    EXPECT_FLOAT_EQ(Mathf::Round(2.5f), 2.0f);
    // Floor goes towards minus infinity; truncation would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.2f), 1);
}

TEST(MathfTest, ClampAndLerp) {
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 4), 4);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.1f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // A zero-width range gives 0 instead of dividing 0 by 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    // The short way from 350 to 10 is +20, and half of it gives 360; the result is not wrapped
    // back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
}

TEST(MathfTest, SmoothStepIsHermite) {
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // 3t² - 2t³ at t = 0.25 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 3.0f), 4.0f);
}

TEST(MathfTest, MoveTowards) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // Just 1 is left and the step is 3, so it lands on the target without overshooting.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

TEST(MathfTest, Approximately) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // The tolerance grows with the operands: 0.05 passes at 100000, while 0.001 fails at 1.
    EXPECT_TRUE(Mathf::Approximately(100000.0f, 100000.05f));
}

TEST(MathfTest, RepeatPingPongDeltaAngle) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.0f, 3.0f), 1.0f);
    // Negative input wraps upwards, -1 + 3 = 2, where fmod would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.0f, 3.0f), 1.0f);
    // The value rises to 3 and then falls again, so 4 is one past the peak and gives 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(6.0f, 3.0f), 0.0f);
    // 350 - 10 = 340 is more than half a turn, so 360 is taken off.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    // An exact half turn comes out as +180, not -180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(720.0f, 0.0f), 0.0f);
}

TEST(MathfTest, SignAndConstants) {
    // Zero counts as positive; there is no zero result.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
}

}  // namespace
