#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

/// An output bus of a mixer. Its attenuation is the mixer's exposed parameter named for it.
class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer* mixer, std::string name, std::string parameter)
        : mixer_(mixer), name_(std::move(name)), parameter_(std::move(parameter)) {}
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    /// The group's fader, 0..1, set by the scene data (the music sits under the effects).
    float volume = 1.0f;
    /// The fader times the gain of the group's parameter (0 at -80 dB and below).
    float gain() const;

private:
    AudioMixer* mixer_;
    std::string name_, parameter_;
};

/// A mixer: named groups and parameters in decibels that scripts set at run time.
class AudioMixer {
public:
    /// dB at and below which a group is silent.
    static constexpr float kSilenceDb = -80.0f;

    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    /// Adds a group whose attenuation is the exposed parameter `parameter` (0 dB at first).
    AudioMixerGroup* AddGroup(const std::string& name, const std::string& parameter);
    AudioMixerGroup* FindGroup(const std::string& name) const;
    /// Sets an exposed parameter in dB; false when the mixer has no such parameter.
    bool SetFloat(const std::string& parameter, float dB);
    /// Reads an exposed parameter; false when there is none.
    bool GetFloat(const std::string& parameter, float& dB) const;

    /// 10^(dB/20), and exactly 0 at kSilenceDb and below.
    static float DbToGain(float dB);

private:
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace engine
