/*
 * Plays two separate result sounds: the entrance swoosh when the animation raises its event, and a
 * win or lose clip from a coroutine.
 */
#include "game/ui/UIOrderCompleteMid.h"

#include "engine/audio/AudioSource.h"
#include "game/ui/PanelLevelCompleted.h"
#include "game/ui/ResultCardAnimation.h"

namespace game {

void UIOrderCompleteMid::OnEnable() {
    if (playOnAwake) Play();
}

void UIOrderCompleteMid::Play() {
    StartCoroutine(PlayCo());
}

void UIOrderCompleteMid::PlaySwoosh() {
    if (audioSrcSwoosh) audioSrcSwoosh->Play();
}

void UIOrderCompleteMid::OnAnimationEvent(const std::string& function) {
    if (function == ResultCardAnimation::SWOOSH_EVENT) PlaySwoosh();
}

engine::Routine UIOrderCompleteMid::PlayCo() {
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    // Looked up after the wait, so stars awarded during the delay still count.
    const auto* panel = GetComponentInParent<PanelLevelCompleted>();
    if (!panel || !audioSrcSwoosh2) co_return;
    audioSrcSwoosh2->clip = panel->GetStars() < 2 ? clipLost : clipWin;
    audioSrcSwoosh2->Play();
}

}  // namespace game
