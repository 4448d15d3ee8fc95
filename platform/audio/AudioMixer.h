#pragma once
#include <map>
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
    float masterPitch() const;

    /// dB to a linear gain, with -80 dB and below as exactly 0.
    static float DecibelsToGain(float dB);

private:
    std::map<std::string, float> parameters_;
};

}  // namespace engine
