/*
 * Tests the engine's shared random generator: equal seeds repeat the same sequence, the bounds
 * hold, and the samples are spread as they should be. The draw functions work on one common state
 * that InitState resets, so after seeding the number and order of calls decide the results. The
 * distribution tests take thousands of samples and set tolerances well above the expected sampling
 * noise, so they catch a wrong formula rather than chance variation.
 */
#include <climits>
#include <glm/geometric.hpp>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

using engine::Random;

class RandomTest : public coretest::EngineFixture {};

// Reseeds first, so the result does not depend on earlier draws. Each round mixes five kinds of
// draw, which makes 1000 numbers for n = 200, and a change in one kind can also shift those after
// it.
std::vector<float> Draws(std::uint32_t seed, int n) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::value());
        out.push_back(Random::insideUnitSphere().x);
        out.push_back(Random::rotationUniform().w);
    }
    return out;
}

TEST_F(RandomTest, SameSeedSameSequence) {
    EXPECT_EQ(Draws(42, 200), Draws(42, 200));
    EXPECT_NE(Draws(42, 200), Draws(43, 200));
}

TEST_F(RandomTest, EngineSeedInitialisesTheGenerator) {
    Random::InitState(1);
    // Over a range of 2^30 values, an accidental match with the draws below is practically
    // impossible.
    const int a = Random::Range(0, 1 << 30), b = Random::Range(0, 1 << 30);
    engine_.reset();
    engine::EngineOptions o;
    o.seed = 1;
    engine::Engine fresh(o);
    // Both draws must match from the very first, so constructing the engine may not use up any
    // numbers after it has seeded the generator.
    EXPECT_EQ(Random::Range(0, 1 << 30), a);
    EXPECT_EQ(Random::Range(0, 1 << 30), b);
}

TEST_F(RandomTest, KnownValuesForSeedOne) {
    // Pins the algorithm: changing how draws are made would change every seeded run.
    Random::InitState(1);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(Random::Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{45, 39, 24, 68, 63, 13}));
}

TEST_F(RandomTest, IntRangeExcludesMax) {
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // With 10000 draws over three values, a missing one means it cannot be produced at all.
    EXPECT_EQ(seen.size(), 3u);
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 1);
    }
}

TEST_F(RandomTest, IntRangeEmptyGivesMin) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range gives the first argument. The float version differs: it
    // accepts reversed bounds and draws between them.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(7, 8), 7);
}

TEST_F(RandomTest, IntRangeFullSpan) {
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which does not fit in an int, so subtracting the
        // bounds as int would overflow.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(RandomTest, IntRangeIsUniform) {
    int counts[5] = {};
    const int n = 50000;
    for (int i = 0; i < n; ++i) ++counts[Random::Range(0, 5)];
    // Each value is expected 10000 times, give or take 1000. The standard deviation is about 89,
    // so only real bias fails here.
    for (int c : counts) EXPECT_NEAR(c, n / 5, n / 50);
}

TEST_F(RandomTest, FloatRangeIncludesBothEnds) {
    float lo = 1e9f, hi = -1e9f;
    double sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const float v = Random::Range(2.0f, 4.0f);
        ASSERT_GE(v, 2.0f);
        // Allows exactly 4, whereas the integer version excludes its upper bound.
        ASSERT_LE(v, 4.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    // Reaching within 0.01 of each end shows that the whole interval is covered; hitting the ends
    // exactly is allowed but not required.
    EXPECT_LT(lo, 2.01f);
    EXPECT_GT(hi, 3.99f);
    EXPECT_NEAR(sum / n, 3.0, 0.03);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 100; ++i) {
        const float v = Random::Range(4.0f, 2.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 4.0f);
    }
}

TEST_F(RandomTest, ValueInUnitInterval) {
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

TEST_F(RandomTest, InsideUnitSphereFillsTheBall) {
    const int n = 20000;
    int inner = 0;
    glm::dvec3 mean(0.0);
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = Random::insideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        // Counts points within half the radius. Drawing the radius evenly would put half of the
        // points here instead of one eighth, crowding the centre.
        if (glm::length(p) < 0.5f) ++inner;
        mean += glm::dvec3(p);
    }
    mean /= n;
    EXPECT_NEAR(static_cast<double>(inner) / n, 0.125, 0.01);  // volume ratio (1/2)^3
    // The points must cancel out around the origin, which a sampler favouring one side would not
    // do.
    EXPECT_LT(glm::length(mean), 0.02);
}

TEST_F(RandomTest, OnUnitSphereHasLengthOne) {
    glm::dvec3 mean(0.0);
    for (int i = 0; i < 5000; ++i) {
        const glm::vec3 p = Random::onUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
        mean += glm::dvec3(p);
    }
    EXPECT_LT(glm::length(mean / 5000.0), 0.04);
}

TEST_F(RandomTest, InsideUnitCircleFillsTheDisc) {
    const int n = 20000;
    int inner = 0;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 p = Random::insideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        if (glm::length(p) < 0.5f) ++inner;
    }
    // For a disc the ratio is one of areas, (1/2)^2 = 0.25; an evenly drawn radius would give 0.5.
    EXPECT_NEAR(static_cast<double>(inner) / n, 0.25, 0.015);
}

TEST_F(RandomTest, RotationUniformIsUnitAndSpreadsDirections) {
    const int n = 20000;
    glm::dvec3 mean(0.0);
    double zz = 0;
    for (int i = 0; i < n; ++i) {
        const glm::quat q = Random::rotationUniform();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        const glm::vec3 f = q * glm::vec3(0, 0, 1);
        mean += glm::dvec3(f);
        // The mean alone is not enough: directions split evenly between +Z and -Z also average to
        // zero, but would give 1 here.
        zz += static_cast<double>(f.z) * f.z;
    }
    EXPECT_LT(glm::length(mean / static_cast<double>(n)), 0.03);
    EXPECT_NEAR(zz / n, 1.0 / 3.0, 0.015);  // uniform directions: E[z^2] = 1/3
}

}  // namespace
