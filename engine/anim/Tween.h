#pragma once
#include <functional>

#include "engine/anim/Easing.h"
#include "engine/core/Routine.h"

namespace engine {

/// A timed routine that calls `apply` with the eased progress (0..1) once a frame for
/// `duration` seconds (real time when `unscaled`), and finally with exactly 1.
/// Start it on the component that owns what `apply` touches.
Routine TweenCo(float duration, Ease ease, bool unscaled, std::function<void(float)> apply);

}  // namespace engine
