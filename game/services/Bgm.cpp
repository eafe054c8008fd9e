/*
 * Plays music on a single AudioSource and moves its volume with coroutines. The static calls
 * forward to the instance and do nothing without one; play starts the source and fades it up,
 * while stop halts it only when its fade ends.
 */
#include "game/services/Bgm.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace game {

void Bgm::Play(const std::string& clip) {
    Bgm* bgm = Instance();
    if (!bgm) return;
    // Set before the load, so current() names the requested path even if no clip comes back.
    bgm->current_ = clip;
    bgm->play(engine::Resources::Load<engine::AudioClip>(clip));
}

void Bgm::Play(std::shared_ptr<engine::AudioClip> clip) {
    if (Bgm* bgm = Instance()) bgm->play(std::move(clip));
}

void Bgm::Stop() {
    if (Bgm* bgm = Instance()) bgm->stop();
}

void Bgm::Resume() {
    if (Bgm* bgm = Instance(); bgm && bgm->audioSource) bgm->play(bgm->audioSource->clip);
}

void Bgm::Restart() {
    Bgm* bgm = Instance();
    if (!bgm || !bgm->audioSource) return;
    // Without this stop, play would return early because the same clip is already playing.
    bgm->audioSource->Stop();
    bgm->play(bgm->audioSource->clip);
}

void Bgm::play(std::shared_ptr<engine::AudioClip> clip) {
    if (!audioSource || !clip) return;
    if (audioSource->isPlaying() && audioSource->clip == clip) return;
    audioSource->clip = std::move(clip);
    audioSource->Play();
    StartCoroutine(fadeTo(1.0f, fadeTime, nullptr));
}

void Bgm::stop() {
    if (!audioSource) return;
    engine::Ref<engine::AudioSource> source = audioSource;
    StartCoroutine(fadeTo(0.0f, fadeTime, [source] {
        if (source) source->Stop();
    }));
}

engine::Routine Bgm::fadeTo(float to, float t, std::function<void()> onEnd) {
    engine::Ref<engine::AudioSource> source = audioSource;
    if (!source) co_return;
    const float from = source->volume;
    float elapsed = 0;
    // Several fades may run at once; each sets the volume every frame until it ends.
    if (t > 0) {
        do {
            // The source can go away between frames, so it is tested after each wait; onEnd is
            // then not called.
            if (!source) co_return;
            source->volume = engine::Mathf::Lerp(from, to, engine::Mathf::Clamp01(elapsed / t));
            co_await engine::NextFrame{};
            elapsed += engine::Time::deltaTime();
        } while (elapsed < t);
    }
    if (!source) co_return;
    // With t = 1 and frames of 0.25 s the loop reaches 0.75 of the way; this sets the exact
    // target.
    source->volume = to;
    if (onEnd) onEnd();
}

}  // namespace game
