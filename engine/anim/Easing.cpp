/*
 * Turns a tween's progress into its eased value with one closed formula per curve; it keeps no
 * state, so the same input gives the same result.
 */
#include "engine/anim/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Sets how far the back curves overshoot: OutBack peaks at about 1.1 near t = 0.58 before
    // settling at 1.
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::OutBounce: {
            // Four parabolas, each shifted to its own centre. Neighbours meet at 1, the floor the
            // value bounces on; the second dips to 0.75 at t = 1.5 / 2.75.
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1 / d) return n * t * t;
            if (t < 2 / d) {
                t -= 1.5f / d;
                return n * t * t + 0.75f;
            }
            if (t < 2.5f / d) {
                t -= 2.25f / d;
                return n * t * t + 0.9375f;
            }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
        case Ease::OutElastic: {
            // The ends are returned as they are because the formula gives about 1.0005 at t = 1.
            if (t <= 0 || t >= 1) return t;
            constexpr float c = 2.0f * 3.14159265f / 3.0f;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
        }
        case Ease::SmoothStep:
            return t * t * (3 - 2 * t);
    }
    // Reached only by a value that is none of the enumerators; it then acts as Linear.
    return t;
}

}  // namespace engine
