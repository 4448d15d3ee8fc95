#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSystem;

/// Plays a clip at its own volume and pitch through a mixer group ("Master", "Music", "SFX").
/// What it plays is heard at volume × group gain × the global volume, and at pitch × the
/// mixer's "MasterPitch"; changes to any of them are heard from the next frame.
class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    std::string mixerGroup = "SFX";

    /// Plays `clip` from its start (restarting it if it plays).
    void Play();
    void Stop();
    /// The clip started by `Play` is still sounding (one-shots don't count).
    bool isPlaying() const;
    /// Plays `clip` once over whatever this source plays, at this source's settings.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    /// Seconds into the clip (for layers that must stay in step).
    float playbackTime() const;
    void SetPlaybackTime(float seconds);

    void OnAttached() override;
    void OnDetaching() override;
    void OnLiveChanged(bool live) override;
    ~AudioSource() override;

    int voice = -1;  // the audio system's handle, -1 when silent

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
    bool awakePlayPending_ = false;  // playOnAwake waits for the object's first frame
};

}  // namespace engine
