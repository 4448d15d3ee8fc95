#pragma once
/// Sound output on OpenAL Soft: one voice per playing source (and per one-shot), gains and
/// pitches brought up to date every frame from the sources, the mixer and the global volume.
/// Without an audio device (or headless) a silent device keeps exactly the same state: voices
/// start, run for their clip's length at their pitch, loop and stop, only nothing is heard.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Ref.h"

namespace engine {

class AudioSource;
class Engine;

class AudioSystem {
public:
    explicit AudioSystem(Engine& engine);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    /// The listener's volume, 0..1, over everything.
    void SetGlobalVolume(float volume);
    float globalVolume() const { return globalVolume_; }
    /// True when sound really comes out (an OpenAL device is open).
    bool hasDevice() const;

    // ---- used by AudioSource ----
    /// Starts `source`'s clip on its voice from the start; returns the voice.
    int Play(AudioSource& source);
    void Stop(int voice);
    bool IsPlaying(int voice) const;
    /// Fire and forget: plays `clip` once with `source`'s settings (volume scaled).
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale);
    float PlaybackTime(int voice) const;
    void SetPlaybackTime(int voice, float seconds);
    /// The source is going away: its voice stops and is freed.
    void Release(AudioSource& source);
    /// A source with `playOnAwake` starts at the next frame step 7, once its fields are set.
    void QueueAwakePlay(AudioSource& source);

    /// What a voice is heard at now (tests and the HUD): volume × group × global, and pitch.
    float EffectiveGain(int voice) const;
    float EffectivePitch(int voice) const;
    /// Number of voices sounding, one-shots included.
    int playingVoiceCount() const;

    /// Frame step 7: voices advanced, finished ones freed, gains and pitches applied.
    void Advance(float deltaTime);

private:
    struct Voice;
    class OpenAlDevice;

    int NewVoice();
    void StartVoice(int index, float offset);
    void FreeVoice(int index);
    void ApplyLevels(Voice& v);
    void PrepareOneClip();

    Engine& engine_;
    AudioMixer mixer_;
    float globalVolume_ = 1.0f;
    std::unique_ptr<OpenAlDevice> device_;  // null: the silent device
    std::vector<Voice> voices_;
    // Beside each voice, whether it is in use and playing: the frame walks these bytes and
    // looks only at the voices that sound, however many sources keep a silent one.
    std::vector<uint8_t> sounding_;
    std::vector<int> freeVoices_;
    std::vector<Ref<AudioSource>> awakePlays_;
    std::vector<Ref<AudioSource>> toPrepare_;  // sources whose clips may not be synthesised yet
};

}  // namespace engine
