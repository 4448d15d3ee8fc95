/*
 * Keeps the levels as the game sets them, in decibels, and turns them into linear gains only when
 * a group's gain is asked for.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kSilenceDb = -80.0f;
// In the order of the parameter slots.
constexpr const char* kParameterNames[] = {"MasterVolume", "MusicVolume", "SFXVolume", "MasterPitch"};
}  // namespace

// 0 dB is a gain of 1 and the pitch is a multiplier, so a new mixer changes nothing.
AudioMixer::AudioMixer() : values_{0.0f, 0.0f, 0.0f, 1.0f} {}

int AudioMixer::Find(const std::string& name) {
    for (int i = 0; i < kParameterCount; ++i)
        if (name == kParameterNames[i]) return i;
    return kParameterCount;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    const int slot = Find(name);
    if (slot == kParameterCount) return false;
    values_[static_cast<size_t>(slot)] = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    const int slot = Find(name);
    if (slot == kParameterCount) return false;
    value = values_[static_cast<size_t>(slot)];
    return true;
}

float AudioMixer::DecibelsToGain(float dB) {
    if (!(dB > kSilenceDb)) return 0.0f;  // also NaN
    // -20 dB gives 0.1, and a level above 0 amplifies.
    return std::pow(10.0f, dB / 20.0f);
}

float AudioMixer::GroupGain(const std::string& group) const {
    const float master = DecibelsToGain(values_[MasterVolume]);
    // Multiplying gains adds decibels: Master and Music both at -20 dB give 0.1 × 0.1 = 0.01, the
    // same as -40 dB.
    if (group == "Music") return master * DecibelsToGain(values_[MusicVolume]);
    if (group == "SFX") return master * DecibelsToGain(values_[SFXVolume]);
    return master;
}

}  // namespace engine
