/*
 * Drives the audio system's voices on behalf of one component. The main sound is remembered as a
 * slot and a serial, and that pair stops matching once the slot is freed or given to another
 * sound. A start time set while nothing plays waits in pendingTime_ for the next Play.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
// Lets a source be stopped or destroyed after the engine has gone.
AudioSystem* System() {
    return Engine::Exists() ? Engine::Current().Find<AudioSystem>() : nullptr;
}
}  // namespace

AudioSource::~AudioSource() {
    if (AudioSystem* a = System()) a->StopVoicesOf(this);
}

void AudioSource::Play() {
    auto& audio = AudioSystem::Get();
    audio.StopVoice(voice_, serial_);
    // When no voice is granted this is -1, which IsLive rejects whatever serial_ still holds.
    voice_ = audio.StartVoice(this, clip, 1.0f, false, pendingTime_, serial_);
    pendingTime_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    // The serial is dropped: a one-shot cannot be queried or moved, and is found again only
    // through its owner.
    std::uint64_t serial = 0;
    AudioSystem::Get().StartVoice(this, oneShot, volumeScale, true, 0, serial);
}

void AudioSource::Stop() {
    if (AudioSystem* a = System()) a->StopVoicesOf(this);
    voice_ = -1;
    pendingTime_ = 0;
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = System();
    return a && a->IsLive(voice_, serial_);
}

float AudioSource::time() const {
    AudioSystem* a = System();
    return a && a->IsLive(voice_, serial_) ? a->PositionOf(voice_, serial_) : pendingTime_;
}

void AudioSource::SetTime(float seconds) {
    AudioSystem* a = System();
    if (a && a->IsLive(voice_, serial_))
        a->SetPosition(voice_, serial_, seconds);
    else
        pendingTime_ = seconds;
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
