#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AudioClip;
class AudioMixer;
class AudioSource;
class OpenALDevice;
class SoundFileWriter;

enum class AudioOutput {
    /// No device: sources keep their clocks, nothing sounds.
    None,
    /// The platform's default output.
    Device,
    /// OpenAL Soft's loopback device, rendered each frame for the frame's time (headless
    /// recording, tests).
    Loopback,
};

struct AudioSettings {
    AudioOutput output = AudioOutput::Device;
    /// Sounds playing at once; a new sound beyond it takes the oldest voice of no higher priority.
    int maxVoices = 32;
    int frequency = 44100;
    /// Loopback only: the mixed output goes to this WAV file.
    std::string recordPath;
    /// Output device by name; empty for the platform's default.
    std::string deviceName;
};

/// The engine's sound: a fixed pool of voices shared by every audio source, the mixers, and
/// the output device. Held in the Engine; without `Open` it runs silent.
class AudioSystem : public FrameHooks {
public:
    AudioSystem();
    ~AudioSystem() override;

    static AudioSystem& Get() { return Engine::Current().Get<AudioSystem>(); }

    /// Opens the output. Without a device the game runs silent and one info line says so;
    /// false only when a recording was asked for and cannot be made.
    bool Open(const AudioSettings& settings, std::string* error = nullptr);
    /// Stops every voice and closes the device and the recording.
    void Close();
    bool hasDevice() const { return device_ != nullptr; }
    AudioOutput output() const;
    int frequency() const { return settings_.frequency; }

    /// The mixer of this name, made empty on first use.
    AudioMixer& Mixer(const std::string& name);

    /// Pauses every sound and the device (the app is in the background).
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    int maxVoices() const { return static_cast<int>(voices_.size()); }
    int voicesInUse() const;
    /// Sounds stopped early to free a voice, since the system was made.
    std::int64_t voicesStolen() const { return stolen_; }
    /// Loopback: stereo frames rendered so far.
    std::int64_t framesRendered() const { return framesRendered_; }
    /// Loopback: sees every rendered block (interleaved stereo), for tests.
    std::function<void(const std::int16_t* samples, int frames)> onRendered;
    /// Hears every sound started: the clip, and the unscaled time it started at.
    std::function<void(const AudioClip& clip, double time)> onVoiceStarted;

    // Used by AudioSource.
    int StartVoice(AudioSource* owner, const std::shared_ptr<AudioClip>& clip, float volumeScale,
                   bool oneShot, float startTime, std::uint64_t& serial);
    void StopVoice(int voice, std::uint64_t serial);
    void StopVoicesOf(AudioSource* owner);
    bool IsLive(int voice, std::uint64_t serial) const;
    float PositionOf(int voice, std::uint64_t serial) const;
    void SetPosition(int voice, std::uint64_t serial, float seconds);

    void EndFrame() override;
    int Order() const override { return 100; }

private:
    struct Voice {
        bool active = false;
        std::uint64_t serial = 0;
        std::uint64_t started = 0;  // start order, for stealing the oldest
        AudioSource* owner = nullptr;
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        float volumeScale = 1;
        bool oneShot = false;
        int priority = 128;
        float sentGain = -1, sentPitch = -1;
    };
    void Release(int v);
    float GainOf(const Voice& v) const;

    AudioSettings settings_;
    std::unique_ptr<OpenALDevice> device_;
    std::unique_ptr<SoundFileWriter> recorder_;
    std::vector<Voice> voices_;
    std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>> mixers_;
    std::uint64_t serials_ = 0, starts_ = 0;
    std::int64_t stolen_ = 0;
    std::int64_t framesRendered_ = 0;
    double renderDebt_ = 0;
    double clock_ = 0;
    bool paused_ = false;
    std::vector<std::int16_t> block_;
};

}  // namespace engine
