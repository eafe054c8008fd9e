/*
 * Drives a fill image and a percentage text from a star count. Show sets both together, and
 * ProgressCo calls it each frame to animate between two counts.
 */
#include "game/ui/BFStar.h"

#include <string>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The remainder picks the place in the group: 7 stars give 2 / 5 = 0.4.
float BFStar::GetPercents(int stars) {
    if (stars <= 0) return 0;
    return engine::Mathf::Clamp01(static_cast<float>(stars % 5) / 5.0f);
}

void BFStar::SetValue(float k) {
    if (textPercents) textPercents->SetText(std::to_string(engine::Mathf::RoundToInt(k * 100.0f)) + "%");
}

void BFStar::Show(float k) {
    if (imageFill) imageFill->SetFillAmount(k);
    SetValue(k);
}

void BFStar::SetStartsFrom(int starsFrom, int starsTo) {
    startValue = starsFrom;
    Show(GetPercents(starsFrom));
    StartCoroutine(ProgressCo(starsFrom, starsTo));
}

void BFStar::AddValue() {
    StartCoroutine(ProgressCo(startValue, startValue + 1));
    ++startValue;
}

engine::Routine BFStar::ProgressCo(int from, int to) {
    co_await engine::WaitForSeconds(timeDelay);
    const float old = GetPercents(from);
    // A completed group runs on to a full bar instead of back to empty.
    const float target = old <= GetPercents(to) ? GetPercents(to) : 1.0f;
    Show(old);
    for (float e = 0; e < timeAnimation; e += engine::Time::deltaTime()) {
        Show(engine::Mathf::Lerp(old, target, engine::Mathf::Clamp01(e / timeAnimation)));
        co_await engine::NextFrame{};
    }
    // The loop ends before reaching the exact target, and is skipped when timeAnimation is 0.
    Show(target);
}

}  // namespace game
