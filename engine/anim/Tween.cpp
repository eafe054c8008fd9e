/*
 * Steps a tween one frame at a time until its duration has passed, then lands on exactly 1; a zero
 * duration does only that.
 */
#include "engine/anim/Tween.h"

#include "engine/core/Time.h"

namespace engine {

Routine TweenCo(float duration, Ease ease, bool unscaled, std::function<void(float)> apply) {
    float elapsed = 0;
    while (elapsed < duration) {
        apply(Evaluate(ease, elapsed / duration));
        co_await NextFrame{};
        elapsed += unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    }
    apply(1.0f);
}

}  // namespace engine
