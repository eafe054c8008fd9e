#pragma once
#include <limits>

namespace engine {

/// Scalar helpers with the semantics game code expects (halves round to even).
class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -0.5 -> 0).
    static int RoundToInt(float f);
    /// Nearest integral value, halves to even.
    static float Round(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    static float Floor(float f);
    static float Ceil(float f);
    static float Abs(float f);
    static int Abs(int v);
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float f);
    static float Pow(float f, float p);

    /// `value` limited to [min, max].
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    /// `value` limited to [0, 1].
    static float Clamp01(float value);
    /// a + (b - a) * t with t clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    /// a + (b - a) * t for any t.
    static float LerpUnclamped(float a, float b, float t);
    /// Lerp between angles in degrees, along the shortest way.
    static float LerpAngle(float a, float b, float t);
    /// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    /// Hermite interpolation from `from` to `to` with t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
    /// `current` moved towards `target` by at most `maxDelta` (a negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    /// Like MoveTowards for angles in degrees, wrapping around 360.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// True when a and b differ by less than a small relative tolerance.
    static bool Approximately(float a, float b);
    /// t wrapped into [0, length).
    static float Repeat(float t, float length);
    /// t bouncing between 0 and length.
    static float PingPong(float t, float length);
    /// Shortest difference from `current` to `target` in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    /// 1 for f >= 0 (zero included), -1 otherwise.
    static float Sign(float f);
};

}  // namespace engine
