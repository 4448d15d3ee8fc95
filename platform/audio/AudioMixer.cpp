#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kSilenceDb = -80.0f;
}

AudioMixer::AudioMixer()
    : parameters_{{"MasterVolume", 0.0f}, {"MusicVolume", 0.0f}, {"SFXVolume", 0.0f}, {"MasterPitch", 1.0f}} {}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    value = it->second;
    return true;
}

float AudioMixer::DecibelsToGain(float dB) {
    if (!(dB > kSilenceDb)) return 0.0f;  // also NaN
    return std::pow(10.0f, dB / 20.0f);
}

float AudioMixer::GroupGain(const std::string& group) const {
    const float master = DecibelsToGain(parameters_.at("MasterVolume"));
    if (group == "Music") return master * DecibelsToGain(parameters_.at("MusicVolume"));
    if (group == "SFX") return master * DecibelsToGain(parameters_.at("SFXVolume"));
    return master;
}

float AudioMixer::masterPitch() const { return parameters_.at("MasterPitch"); }

}  // namespace engine
