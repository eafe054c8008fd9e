/*
 * Turns decibel parameters into linear gains. A group looks its parameter up by name on each
 * gain() call, so a SetFloat is heard in the next gain asked for.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

float AudioMixerGroup::gain() const {
    float dB = 0;
    // Without a mixer or a known parameter only the fader counts. A fader of 0.5 at -20 dB gives
    // 0.5 * 0.1 = 0.05.
    return volume * (mixer_ && mixer_->GetFloat(parameter_, dB) ? AudioMixer::DbToGain(dB) : 1.0f);
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, const std::string& parameter) {
    groups_.push_back(std::make_unique<AudioMixerGroup>(this, name, parameter));
    // emplace keeps a value that is already there, so a second group on the same parameter does
    // not reset it to 0 dB.
    parameters_.emplace(parameter, 0.0f);
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& parameter, float dB) {
    auto it = parameters_.find(parameter);
    // A NaN would pass the silence test in DbToGain and spread into the gain.
    if (it == parameters_.end() || std::isnan(dB)) return false;
    it->second = dB;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& dB) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    dB = it->second;
    return true;
}

float AudioMixer::DbToGain(float dB) {
    if (dB <= kSilenceDb) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

}  // namespace engine
