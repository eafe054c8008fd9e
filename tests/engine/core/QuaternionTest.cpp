/*
 * Checks the rotation helpers, which take angles in degrees and treat +X as right, +Y as up and +Z
 * as forward. Results are compared either by rotating a vector or by measuring the angle between
 * two rotations. The second way relies on Quaternion::Angle, so a fault there would weaken many
 * other tests. Hand-computed cases stand beside sweeps over random input with fixed seeds, which
 * makes a failure repeatable.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <random>

#include "engine/core/Quaternion.h"

namespace {

using engine::Quaternion;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares by angle because q and -q are the same rotation although all their components differ in
// sign. Callers that go through Euler angles pass a wider limit, since that conversion loses some
// precision.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, float degrees = 0.01f) {
    EXPECT_LT(Quaternion::Angle(a, b), degrees);
}

const glm::vec3 kRight(1, 0, 0), kUp(0, 1, 0), kForward(0, 0, 1);

// Fixes the sign of each axis: positive yaw turns forward to the right, positive pitch tips
// forward down and up forward, and positive roll lifts right to up.
TEST(QuaternionTest, EulerSingleAxesLeftHanded) {
    ExpectVec(Quaternion::Euler(0, 90, 0) * kForward, kRight);
    ExpectVec(Quaternion::Euler(90, 0, 0) * kForward, -kUp);
    ExpectVec(Quaternion::Euler(90, 0, 0) * kUp, kForward);
    ExpectVec(Quaternion::Euler(0, 0, 90) * kRight, kUp);
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    const glm::vec3 angles(30, 50, 70);
    const glm::vec3 v(0.3f, -0.4f, 0.8f);
    // The innermost product acts first, so v turns about Z, then X, then Y, each time about the
    // fixed axes. All three angles are nonzero because the order does not show when only one axis
    // turns.
    const glm::vec3 stepwise =
        Quaternion::AngleAxis(angles.y, kUp) *
        (Quaternion::AngleAxis(angles.x, kRight) * (Quaternion::AngleAxis(angles.z, kForward) * v));
    ExpectVec(Quaternion::Euler(angles) * v, stepwise);
}

TEST(QuaternionTest, EulerAnglesKnownValues) {
    ExpectVec(Quaternion::EulerAngles(Quaternion::Euler(10, 20, 30)), glm::vec3(10, 20, 30), 1e-3f);
    // Negative angles come back wrapped into 0 to 360: -10 becomes 350, and -90 below becomes 270.
    ExpectVec(Quaternion::EulerAngles(Quaternion::Euler(-10, 0, 0)), glm::vec3(350, 0, 0), 1e-3f);
    ExpectVec(Quaternion::EulerAngles(Quaternion::Euler(0, -90, 0)), glm::vec3(0, 270, 0), 1e-3f);
    ExpectVec(Quaternion::EulerAngles(Quaternion::identity()), glm::vec3(0), 1e-5f);
}

TEST(QuaternionTest, EulerAnglesRoundTripInRange) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    for (int i = 0; i < 500; ++i) {
        const glm::quat q = Quaternion::Euler(angle(gen), angle(gen), angle(gen));
        // Different angle triples can give one rotation, for example (100, 0, 0) and (80, 180,
        // 180). The test therefore rebuilds the rotation from e instead of comparing e with the
        // random input.
        const glm::vec3 e = Quaternion::EulerAngles(q);
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(e[k], 0.0f);
            // The strict bound catches a wrapping slip: adding 360 to a tiny negative angle such
            // as -1e-6 rounds to exactly 360 in float.
            ASSERT_LT(e[k], 360.0f);
        }
        ExpectSameRotation(Quaternion::Euler(e), q, 0.05f);
    }
}

TEST(QuaternionTest, EulerAnglesAtGimbalLock) {
    // With pitch at 90 or -90 degrees, yaw and roll turn about the same line, so 30 and 40 cannot
    // be recovered separately. Only the resulting rotation is checked.
    for (float x : {90.0f, -90.0f, 270.0f}) {
        const glm::quat q = Quaternion::Euler(x, 30, 40);
        ExpectSameRotation(Quaternion::Euler(Quaternion::EulerAngles(q)), q, 0.05f);
    }
}

TEST(QuaternionTest, AngleAxis) {
    ExpectVec(Quaternion::AngleAxis(90, kUp) * kForward, kRight);
    // The axis has length 5, so it must be normalised before use. The zero axis below has no
    // direction and gives the identity.
    ExpectVec(Quaternion::AngleAxis(90, glm::vec3(0, 5, 0)) * kForward, kRight);
    ExpectSameRotation(Quaternion::AngleAxis(45, glm::vec3(0)), Quaternion::identity());
}

TEST(QuaternionTest, LookRotationMapsForward) {
    ExpectSameRotation(Quaternion::LookRotation(kForward), Quaternion::identity());
    const glm::quat right = Quaternion::LookRotation(kRight);
    ExpectVec(right * kForward, kRight);
    ExpectVec(right * kUp, kUp);
    ExpectSameRotation(right, Quaternion::Euler(0, 90, 0));

    std::mt19937 gen(3);
    std::uniform_real_distribution<float> c(-1.0f, 1.0f);
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 f(c(gen), c(gen), c(gen));
        // Adding 2 puts y between 1 and 3, so up can never be near zero length.
        const glm::vec3 up(c(gen), c(gen) + 2.0f, c(gen));
        // Skips a very short f and an f almost parallel to up: normalising the first is unstable,
        // and the second leaves the sideways axis undefined.
        if (glm::length(glm::cross(f, up)) < 0.05f) continue;
        const glm::quat q = Quaternion::LookRotation(f, up);
        ExpectVec(q * kForward, glm::normalize(f), 1e-4f);
        const glm::vec3 y = q * kUp;
        EXPECT_NEAR(glm::dot(y, glm::normalize(f)), 0.0f, 1e-4f);
        // The rotated up axis need not equal up. It only has to be perpendicular to f and lie on
        // the same side as up.
        EXPECT_GT(glm::dot(y, up), 0.0f);
        // A dot product with a unit vector equals the full length only when both point the same
        // way, so this pins the right axis to up cross forward.
        EXPECT_NEAR(glm::dot(glm::cross(up, f), q * kRight), glm::length(glm::cross(up, f)), 1e-3f);
    }
}

TEST(QuaternionTest, LookRotationDegenerateCases) {
    // Looking straight up or down leaves the roll open, so only the forward direction is checked.
    ExpectVec(Quaternion::LookRotation(kUp) * kForward, kUp);
    ExpectVec(Quaternion::LookRotation(-kUp) * kForward, -kUp);
    ExpectSameRotation(Quaternion::LookRotation(glm::vec3(0)), Quaternion::identity());
}

TEST(QuaternionTest, SlerpAndLerp) {
    const glm::quat a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    // The factor is clamped to 0 to 1, so 2 acts as 1 and -1 as 0. The unclamped form carries on
    // past b, from 90 to 180 degrees.
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, -1.0f), a);
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0), 0.05f);
    // Without flipping the sign of -b, the halfway point would lie at 225 degrees instead of 45.
    ExpectSameRotation(Quaternion::Slerp(a, -b, 0.5f), Quaternion::Euler(0, 45, 0));  // shortest arc
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Lerp(a, b, 5.0f), b);
    // Blending two unit quaternions component by component gives one shorter than 1, so the result
    // has to be normalised again.
    EXPECT_NEAR(glm::length(Quaternion::Lerp(a, b, 0.3f)), 1.0f, 1e-5f);
}

TEST(QuaternionTest, AngleBetweenRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // The short way across zero counts: 10 and 350 are 20 degrees apart, not 340.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);
    const glm::quat q = Quaternion::Euler(10, 20, 30);
    // Demands exact zero. With a plain 2 * acos(|dot|), a dot product only 6e-8 below 1 would
    // already give about 0.04 degrees.
    EXPECT_EQ(Quaternion::Angle(q, -q), 0.0f);
}

TEST(QuaternionTest, RotateTowards) {
    const glm::quat a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 30.0f), Quaternion::Euler(0, 30, 0));
    // Only 90 degrees remain, so a step of 200 stops at b. In the next line nothing remains, where
    // a fraction of step over angle would divide by zero.
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 200.0f), b);
    ExpectSameRotation(Quaternion::RotateTowards(b, b, 10.0f), b);
}

TEST(QuaternionTest, FromToRotation) {
    ExpectVec(Quaternion::FromToRotation(kRight, kUp) * kRight, kUp);
    const glm::vec3 from(1, 2, 3), to(-3, 0.5f, 2);
    // Neither input has unit length; only their directions count.
    ExpectVec(Quaternion::FromToRotation(from, to) * glm::normalize(from), glm::normalize(to));
    // Opposite vectors have a zero cross product and so give no axis. Two directions are tried
    // because a fixed substitute axis could be parallel to one of them.
    ExpectVec(Quaternion::FromToRotation(kForward, -kForward) * kForward, -kForward);
    ExpectVec(Quaternion::FromToRotation(kRight, -kRight) * kRight, -kRight);
    ExpectSameRotation(Quaternion::FromToRotation(kUp, kUp), Quaternion::identity());
}

TEST(QuaternionTest, Inverse) {
    const glm::quat q = Quaternion::Euler(15, 160, -40);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity());
    const glm::vec3 v(0.2f, 0.7f, -1.0f);
    ExpectVec(Quaternion::Inverse(q) * (q * v), v);
}

}  // namespace
