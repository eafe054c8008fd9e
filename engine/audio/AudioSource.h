#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

/// Plays clips through the audio system's voices. Its playback clock follows the frame
/// time, so what a script reads (`isPlaying`, `time`) is the same with or without a device.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    /// 0..1, times the output group's gain.
    float volume = 1.0f;
    /// Playback speed; 2 plays an octave higher and twice as fast.
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    /// 0 is flat; the game's sounds are all flat.
    float spatialBlend = 0.0f;
    /// 0 matters most and is never taken for another sound; 256 matters least.
    int priority = 128;
    /// The mixer group it plays through; none plays at full gain.
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    /// Starts `clip` from the beginning (restarts it when playing).
    void Play();
    /// Plays `clip` once over whatever this source plays; `Stop` ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;
    /// Seconds into the clip of the main sound.
    float time() const;
    void SetTime(float seconds);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int voice_ = -1;
    std::uint64_t serial_ = 0;
    float pendingTime_ = 0;
};

}  // namespace engine
