/*
 * Draws uniform numbers, points and rotations from the one generator kept in the current engine's
 * RandomState. Every draw advances that shared sequence, so results after InitState depend on the
 * seed and on the order of calls. The rejection loops use a varying number of draws.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"

namespace engine {
namespace {

std::mt19937& Generator() {
    return Engine::Current().Get<RandomState>().generator;
}

std::uint32_t Next() {
    return static_cast<std::uint32_t>(Generator()());
}

/// Uniform in [0, 1] with both ends reachable.
double Unit() {
    return static_cast<double>(Next()) * (1.0 / 4294967295.0);
}

/// Uniform in [-1, 1].
float Signed() {
    return static_cast<float>(Unit() * 2.0 - 1.0);
}

/// Uniform in [0, 1): 24 random bits.
float HalfOpen() {
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never rounds up
    // to 1.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

constexpr float kTwoPi = 6.28318530717958647692f;

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (max <= min) return min;
    // `max` is excluded. The 64-bit subtraction keeps the full int range from overflowing.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    // With span 6, limit is 4294967292 and the top four draws are retried, as they would favour
    // remainders 0 to 3.
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::Range(float min, float max) {
    const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * Unit();
    // The bounds may come in either order, but clamp needs lo <= hi.
    const float lo = std::min(min, max), hi = std::max(min, max);
    return std::clamp(static_cast<float>(v), lo, hi);
}

float Random::value() {
    return static_cast<float>(Unit());
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(Signed(), Signed(), Signed());
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p(Signed(), Signed(), Signed());
        const float d = glm::dot(p, p);
        // Dropping the cube's corners keeps directions even; dropping points near the centre
        // avoids dividing by almost zero.
        if (d <= 1.0f && d > 1e-6f) return p / std::sqrt(d);
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p(Signed(), Signed());
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::quat Random::rotationUniform() {
    // Shoemake, "Uniform random rotations" (Graphics Gems III).
    const float u1 = HalfOpen(), u2 = HalfOpen(), u3 = HalfOpen();
    // The squares of a and b sum to 1, so the quaternion is already unit length apart from
    // rounding.
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    const float t2 = kTwoPi * u2, t3 = kTwoPi * u3;
    return glm::normalize(glm::quat(b * std::cos(t3), a * std::sin(t2), a * std::cos(t2), b * std::sin(t3)));
}

}  // namespace engine
