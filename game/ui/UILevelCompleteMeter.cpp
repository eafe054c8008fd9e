/*
 * Animates the match result: a coroutine resets the stars, waits out the delay, then raises the
 * bar and the percentage together frame by frame. Play starts the run, on enable too when
 * playOnAwake is set. Star pops run as coroutines of their own, so the bar keeps moving while a
 * star appears.
 */
#include "game/ui/UILevelCompleteMeter.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/CoinsText.h"
#include "game/ui/StarPop.h"
#include "game/ui/StarSprite.h"

namespace game {

void UILevelCompleteMeter::OnEnable() {
    if (playOnAwake) Play();
}

void UILevelCompleteMeter::Play() {
    StartCoroutine(PlayCo());
}

void UILevelCompleteMeter::ShowPercent(float ratio) {
    if (textAmount)
        textAmount->SetText(CoinsText::FormatAmount(format, engine::Mathf::RoundToInt(ratio * 100.0f)));
}

engine::Routine UILevelCompleteMeter::PlayCo() {
    _popped = 0;
    for (auto& star : stars) StarSprite::Apply(star.get(), false);
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    static const std::vector<float> kDefaults{0.5f, 0.75f, 0.9f};
    const CoinsManager* wallet = CoinsManager::Instance();
    // A copy, so the thresholds stay the same for the whole run, across its suspensions.
    const std::vector<float> ratios = wallet ? wallet->starsRatios : kDefaults;
    if (audioSrc) audioSrc->Play();
    std::size_t next = 0;
    float previous = 0;
    // A value of 0.8 at speed 2 fills for 1.6 seconds; a zero duration skips the loop and with it
    // the division.
    const float duration = value * speed;
    float elapsed = 0;
    while (elapsed < duration) {
        const float k = engine::Mathf::Clamp01(elapsed / duration);
        float fill = k * value;
        if (imageFill) imageFill->SetFillAmount(fill);
        ShowPercent(k * value);
        // A threshold counts when it lies above the last frame's fill but not above this one:
        // going from 0.48 to 0.51 pops the 0.5 star.
        if (next < ratios.size() && previous < ratios[next] && ratios[next] <= fill) {
            if (imageFill) imageFill->SetFillAmount(ratios[next]);
            if (next < stars.size())
                StartCoroutine(StarPop::AppearCo(stars[next], audioSrc2,
                                                 next < clips.size() ? clips[next] : nullptr, appearTime));
            ++_popped;
            ++next;
        }
        previous = fill;
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    // The loop can end short of the exact value, so it is set here.
    if (imageFill) imageFill->SetFillAmount(value);
    ShowPercent(value);
    if (audioSrc) audioSrc->Stop();
    if (audioDone) audioDone->Play();
}

}  // namespace game
