#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/SingletonComponent.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace game {

/// The music player: one track on one source, faded in and out.
class Bgm : public SingletonComponent<Bgm> {
public:
    /// Its mixer has the parameter "MusicAttenuation".
    engine::AudioMixerGroup* audioMixerGroup = nullptr;
    engine::Ref<engine::AudioSource> audioSource;
    /// Seconds of game time a fade takes.
    float fadeTime = 1.0f;

    /// Plays a clip by resource path ("Music/Theme"), bringing the player up if needed.
    static void Play(const std::string& clip);
    static void Play(std::shared_ptr<engine::AudioClip> clip);
    /// Fades out, then stops.
    static void Stop();
    /// Plays again the clip the source holds.
    static void Resume();
    /// Stops at once, then plays the clip it holds.
    static void Restart();

    void play(std::shared_ptr<engine::AudioClip> clip);
    void stop();
    /// Moves the volume to `to` over `t` seconds of game time, then calls `onEnd`.
    engine::Routine fadeTo(float to, float t, std::function<void()> onEnd);

    /// Resource path of the clip last asked for, empty when none.
    const std::string& current() const { return current_; }

private:
    std::string current_;
};

}  // namespace game
