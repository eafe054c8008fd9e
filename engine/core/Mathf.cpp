/*
 * Stateless scalar math on floats and ints, so calls need no order. The integer roundings pass
 * through ToInt, which saturates instead of overflowing. The clamping interpolations go through
 * Clamp01, and the angle functions fold a difference into one turn with Repeat before taking the
 * shorter way.
 */
#include "engine/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    const float lower = std::floor(f);
    const float fraction = f - lower;  // exact for every float
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.0f;
    // An exact half goes to the even neighbour: 2.5 has lower 2 and stays 2, 3.5 has lower 3 and
    // gives 4, and -0.5 has lower -1 and gives 0.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

namespace {
/// Saturating conversion of an integral float (NaN gives 0).
int ToInt(float f) {
    if (!(f == f)) return 0;
    // 2147483648 is one above the int maximum, which a float cannot hold exactly. Casting a value
    // outside the int range is undefined, so both ends are caught first.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}
}  // namespace

int Mathf::RoundToInt(float f) {
    return ToInt(Round(f));
}
int Mathf::FloorToInt(float f) {
    return ToInt(std::floor(f));
}
int Mathf::CeilToInt(float f) {
    return ToInt(std::ceil(f));
}
float Mathf::Floor(float f) {
    return std::floor(f);
}
float Mathf::Ceil(float f) {
    return std::ceil(f);
}
float Mathf::Abs(float f) {
    return std::fabs(f);
}
int Mathf::Abs(int v) {
    return v < 0 ? -v : v;
}
float Mathf::Sqrt(float f) {
    return std::sqrt(f);
}
float Mathf::Pow(float f, float p) {
    return std::pow(f, p);
}

float Mathf::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Mathf::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float Mathf::LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    // From 350 to 10 Repeat gives 20, so the way leads up through 360; the result is not wrapped
    // and can reach 370.
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is current + delta, not target: from 350 to 20 with maxDelta 10, delta is 30 and
    // the step gives 360.
    return MoveTowards(current, current + delta, maxDelta);
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::epsilon() * 8.0f);
}

float Mathf::Repeat(float t, float length) {
    // floor makes negative input wrap upwards: -30 with length 360 gives 330. Clamp catches
    // rounding at the edges.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace engine
