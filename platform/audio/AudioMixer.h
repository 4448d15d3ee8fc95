#pragma once
#include <array>
#include <string>

namespace engine {

/// Groups Master, Music and SFX with the named parameters "SFXVolume" and "MusicVolume"
/// (group levels in dB), "MasterVolume" (Master's level in dB) and "MasterPitch" (a
/// multiplier on every source's pitch). Music and SFX play through Master. A level of
/// -80 dB or lower is silence.
class AudioMixer {
public:
    AudioMixer();
    /// False (and nothing changes) when the mixer has no parameter of that name.
    bool SetFloat(const std::string& name, float value);
    /// False when the mixer has no parameter of that name; `value` is then left alone.
    bool GetFloat(const std::string& name, float& value) const;
    /// Linear gain of a group: its level times Master's, from dB. An unknown group plays as
    /// Master.
    float GroupGain(const std::string& group) const;
    float masterPitch() const { return values_[MasterPitch]; }

    /// dB to a linear gain, with -80 dB and below as exactly 0.
    static float DecibelsToGain(float dB);

private:
    // The parameters are fixed, so each has its slot; names are matched only when the
    // game sets or reads one, and every voice reads the pitch each frame without a lookup.
    enum Parameter { MasterVolume, MusicVolume, SFXVolume, MasterPitch, kParameterCount };
    /// The slot of a named parameter, or kParameterCount when there is none.
    static int Find(const std::string& name);

    std::array<float, kParameterCount> values_;
};

}  // namespace engine
