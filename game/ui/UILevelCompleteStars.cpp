/*
 * Resets the row, waits out the delay, then starts one star's pop after another at a fixed
 * interval, without waiting for a pop to end.
 */
#include "game/ui/UILevelCompleteStars.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "game/ui/StarPop.h"
#include "game/ui/StarSprite.h"

namespace game {

void UILevelCompleteStars::OnEnable() {
    if (playOnAwake) Play();
}

void UILevelCompleteStars::Play() {
    StartCoroutine(PlayCo());
}

engine::Routine UILevelCompleteStars::PlayCo() {
    for (auto& star : stars) StarSprite::Apply(star.get(), false);
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    // Speed 2 gives half a second between stars; zero or less gives no interval instead of a
    // division by zero.
    const float interval = speed > 0 ? 1.0f / speed : 0.0f;
    // A row shorter than `value` shows what it has.
    const int n = std::min(value, static_cast<int>(stars.size()));
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        StartCoroutine(
            StarPop::AppearCo(stars[at], audioSrc, at < clips.size() ? clips[at] : nullptr, appearTime));
        co_await engine::WaitForSeconds(interval);
    }
}

}  // namespace game
