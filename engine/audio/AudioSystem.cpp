/*
 * Keeps a pool of voices that run on their own clock, and mirrors them to a device when there is
 * one. StartVoice fills a free slot or takes one over; EndFrame, once a frame, sends changed gains
 * and pitches, feeds streams, renders the loopback block, and then advances the positions and
 * frees finished voices. Without a device the same bookkeeping goes on, so sounds still start,
 * progress and end. Callers hold a slot index with a serial, and IsLive decides whether the pair
 * still means their sound.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem() {
    // Gives the pool its size before Open is called, so voices can already be started, silently.
    voices_.resize(static_cast<std::size_t>(settings_.maxVoices));
    Engine::Current().AddHooks(this);
}

AudioSystem::~AudioSystem() {
    Close();
    if (Engine::Exists()) Engine::Current().RemoveHooks(this);
}

bool AudioSystem::Open(const AudioSettings& settings, std::string* error) {
    // Must run before the settings are replaced: it releases voices on the old device and logs the
    // recording with the old path and frequency.
    Close();
    settings_ = settings;
    settings_.maxVoices = std::clamp(settings_.maxVoices, 1, 255);
    voices_.assign(static_cast<std::size_t>(settings_.maxVoices), Voice{});
    if (settings_.output == AudioOutput::None) return true;
    std::string why;
    const auto kind =
        settings_.output == AudioOutput::Loopback ? OpenALDevice::Kind::Loopback : OpenALDevice::Kind::Output;
    device_ = OpenALDevice::Open(kind, settings_.deviceName, settings_.frequency, settings_.maxVoices, &why);
    if (!device_) {
        Log::Info("Audio: {0}; the game runs silent", why);
        // A missing device is an error only when a recording was asked for; otherwise Open
        // succeeds and the voices run without sound.
        if (!settings_.recordPath.empty()) {
            if (error) *error = "cannot record the sound: " + why;
            return false;
        }
        return true;
    }
    // A device that grants fewer sources lowers the cap; the pool never outgrows it.
    voices_.resize(static_cast<std::size_t>(device_->voices()));
    if (settings_.output == AudioOutput::Loopback && !settings_.recordPath.empty()) {
        recorder_ = std::make_unique<SoundFileWriter>();
        if (!recorder_->Open(settings_.recordPath, settings_.frequency, 2, error)) {
            // Drops the device as well, so a failed Open leaves neither recorder nor device
            // behind.
            recorder_.reset();
            device_.reset();
            return false;
        }
    }
    return true;
}

void AudioSystem::Close() {
    // Voices go first, while the device is still there to be told to stop each one.
    for (int v = 0; v < maxVoices(); ++v) Release(v);
    if (recorder_)
        Log::Info("Audio: recorded {0:.3f} s to {1}",
                  static_cast<double>(framesRendered_) / settings_.frequency, settings_.recordPath);
    recorder_.reset();
    device_.reset();
    paused_ = false;
}

// Tells what is really in use: None when the device could not be opened, whatever the settings ask
// for.
AudioOutput AudioSystem::output() const {
    return device_ ? settings_.output : AudioOutput::None;
}

AudioMixer& AudioSystem::Mixer(const std::string& name) {
    auto it = mixers_.find(name);
    // Created on first request. The mixer sits behind a unique_ptr in a map, so the returned
    // reference stays good as more are added.
    if (it == mixers_.end()) it = mixers_.emplace(name, std::make_unique<AudioMixer>(name)).first;
    return *it->second;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (device_) device_->SetPaused(paused);
}

int AudioSystem::voicesInUse() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

// The product of the voice's scale, the owner's volume and the group's gain. Only the owner's
// volume is clamped to 0..1; a voice without an owner plays at its scale alone.
float AudioSystem::GainOf(const Voice& v) const {
    float g = v.volumeScale;
    if (v.owner) {
        g *= std::clamp(v.owner->volume, 0.0f, 1.0f);
        if (v.owner->outputAudioMixerGroup) g *= v.owner->outputAudioMixerGroup->gain();
    }
    return g;
}

// Returns the slot, or -1 when the clip is missing or empty or no voice may be taken. `serial` is
// written only on success, so a caller has to check the slot first.
int AudioSystem::StartVoice(AudioSource* owner, const std::shared_ptr<AudioClip>& clip, float volumeScale,
                            bool oneShot, float startTime, std::uint64_t& serial) {
    if (!clip || clip->samples() <= 0) return -1;
    const int priority = owner ? owner->priority : 128;
    int v = -1;
    for (int i = 0; i < maxVoices(); ++i)
        if (!voices_[static_cast<std::size_t>(i)].active) {
            v = i;
            break;
        }
    if (v < 0) {
        // Every voice is busy: the oldest sound that matters no more than this one gives way.
        for (int i = 0; i < maxVoices(); ++i) {
            const Voice& c = voices_[static_cast<std::size_t>(i)];
            // A lower number matters more. A new sound of priority 128 may replace one of 128 or
            // 200, but not one of 100.
            if (c.priority < priority) continue;
            // `started` comes from a counter that grows with each start, so the smallest value is
            // the oldest sound.
            if (v < 0 || c.started < voices_[static_cast<std::size_t>(v)].started) v = i;
        }
        if (v < 0) return -1;
        Release(v);
        ++stolen_;
    }
    Voice& voice = voices_[static_cast<std::size_t>(v)];
    voice.active = true;
    // A fresh serial makes handles to the slot's earlier sound go stale.
    voice.serial = ++serials_;
    voice.started = ++starts_;
    voice.owner = owner;
    voice.clip = clip;
    voice.position = std::clamp<double>(startTime, 0.0, clip->length());
    voice.volumeScale = volumeScale;
    voice.oneShot = oneShot;
    voice.priority = priority;
    // The sent values record what the device was last given, so that EndFrame passes on changes
    // only.
    voice.sentGain = GainOf(voice);
    voice.sentPitch = owner ? owner->pitch : 1.0f;
    const bool loop = owner && owner->loop && !oneShot;
    if (device_)
        device_->Play(v, clip, loop, voice.sentGain, voice.sentPitch, static_cast<float>(voice.position));
    serial = voice.serial;
    if (onVoiceStarted) onVoiceStarted(*clip, clock_);
    return v;
}

// Does nothing for an idle slot or one out of range, so callers may sweep the whole pool.
// Resetting the voice also clears its owner and serial, which ends each handle to it.
void AudioSystem::Release(int v) {
    if (v < 0 || v >= maxVoices()) return;
    Voice& voice = voices_[static_cast<std::size_t>(v)];
    if (!voice.active) return;
    if (device_) device_->Stop(v);
    voice = Voice{};
}

void AudioSystem::StopVoice(int voice, std::uint64_t serial) {
    if (IsLive(voice, serial)) Release(voice);
}

void AudioSystem::StopVoicesOf(AudioSource* owner) {
    for (int v = 0; v < maxVoices(); ++v)
        if (voices_[static_cast<std::size_t>(v)].owner == owner) Release(v);
}

// The slot alone is not enough, since slots are reused: if slot 3 held serial 10 and now plays
// serial 11, the pair (3, 10) is no longer live.
bool AudioSystem::IsLive(int voice, std::uint64_t serial) const {
    return voice >= 0 && voice < maxVoices() && voices_[static_cast<std::size_t>(voice)].active &&
           voices_[static_cast<std::size_t>(voice)].serial == serial;
}

float AudioSystem::PositionOf(int voice, std::uint64_t serial) const {
    return IsLive(voice, serial) ? static_cast<float>(voices_[static_cast<std::size_t>(voice)].position)
                                 : 0.0f;
}

// The device has the clip started again from the new place. The pitch is the one last sent; a
// change to it follows in the next EndFrame.
void AudioSystem::SetPosition(int voice, std::uint64_t serial, float seconds) {
    if (!IsLive(voice, serial)) return;
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    v.position = std::clamp<double>(seconds, 0.0, v.clip->length());
    if (device_)
        device_->Play(voice, v.clip, v.owner && v.owner->loop && !v.oneShot, GainOf(v), v.sentPitch, seconds);
}

void AudioSystem::EndFrame() {
    // Pausing stops the whole step: no block is rendered and neither clock_ nor the positions
    // move, so sounds resume where they were.
    if (paused_) return;
    // Unscaled time, so slowing or stopping the game's time scale does not slow the sounds.
    const double dt = Time::unscaledDeltaTime();
    // What is set this frame sounds from the start of the block rendered now.
    for (int i = 0; i < maxVoices(); ++i) {
        Voice& v = voices_[static_cast<std::size_t>(i)];
        if (!v.active || !device_) continue;
        const float gain = GainOf(v);
        if (gain != v.sentGain) device_->SetGain(i, v.sentGain = gain);
        const float pitch = v.owner ? v.owner->pitch : 1.0f;
        if (pitch != v.sentPitch) device_->SetPitch(i, v.sentPitch = pitch);
    }
    if (device_) device_->FeedStreams();
    if (device_ && device_->kind() == OpenALDevice::Kind::Loopback) {
        // Whole frames are rendered and the fraction is carried over, or the output would slowly
        // fall behind the clock. At 48000 Hz and 0.01001 s a step owes 480.48 frames: two steps
        // render 480 each, the third 481.
        renderDebt_ += dt * settings_.frequency;
        const int frames = static_cast<int>(std::floor(renderDebt_));
        renderDebt_ -= frames;
        if (frames > 0) {
            // Two samples per frame: the block is interleaved stereo, matching the 2 channels the
            // recorder was opened with.
            block_.resize(static_cast<std::size_t>(frames) * 2);
            device_->Render(block_.data(), frames);
            framesRendered_ += frames;
            if (recorder_) recorder_->Write(block_.data(), frames);
            if (onRendered) onRendered(block_.data(), frames);
        }
    }
    // Moves on only after the block is rendered, so a sound started before the next EndFrame is
    // reported with the time at which that next block begins.
    clock_ += dt;
    // The playback clocks: a sound that reached its end frees its voice.
    for (int i = 0; i < maxVoices(); ++i) {
        Voice& v = voices_[static_cast<std::size_t>(i)];
        if (!v.active) continue;
        // A negative pitch counts as 0: the position stands still and the voice stays taken until
        // it is stopped or replaced.
        const float pitch = v.owner && !v.oneShot ? std::max(0.0f, v.owner->pitch) : 1.0f;
        v.position += dt * pitch;
        const double length = v.clip->length();
        if (v.position < length) continue;
        // Keeps the overshoot so that loops do not drift: a 2 s clip at 1.95 s that advances 0.1 s
        // goes on from 0.05 s. The length test keeps fmod from dividing by zero. `loop` is read
        // from the owner each time, so clearing it lets the current pass finish and then frees the
        // voice.
        if (v.owner && v.owner->loop && !v.oneShot && length > 0)
            v.position = std::fmod(v.position, length);
        else
            Release(i);
    }
}

}  // namespace engine
