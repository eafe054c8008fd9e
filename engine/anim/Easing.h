#pragma once

namespace engine {

/// Easing curves for tweens.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutBounce,
    OutElastic,
    SmoothStep,
};

/// The curve's value at t in [0, 1] (clamped); 0 at 0 and 1 at 1 (back and elastic overshoot between).
float Evaluate(Ease ease, float t);

}  // namespace engine
