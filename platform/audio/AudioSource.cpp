/*
 * Forwards a source's calls to the engine's audio system and keeps the number of the voice it was
 * given. Before the source is attached `system_` is null and these calls do nothing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"

namespace engine {

void AudioSource::OnAttached() {
    system_ = &engine().audio();
    // Too early to decide on playing, as whoever adds the component sets `clip` and `playOnAwake`
    // afterwards.
    system_->QueueAwakePlay(*this);
}

void AudioSource::OnDetaching() {
    if (system_) system_->Release(*this);
}

AudioSource::~AudioSource() {
    // `Release` sets `voice` to -1, so this acts only when detaching hasn't already done it.
    if (system_ && voice >= 0) system_->Release(*this);
}

void AudioSource::OnLiveChanged(bool live) {
    if (!system_) return;
    // A source switched off falls silent; one switched back on with playOnAwake starts again.
    if (!live) {
        Stop();
    } else if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::Play() {
    if (!system_ || !isActiveAndEnabled() || !clip) return;
    voice = system_->Play(*this);
}

void AudioSource::Stop() {
    // The voice number is kept, so the next `Play` reuses the same voice.
    if (system_ && voice >= 0) system_->Stop(voice);
}

bool AudioSource::isPlaying() const { return system_ && voice >= 0 && system_->IsPlaying(voice); }

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!system_ || !isActiveAndEnabled() || !oneShot) return;
    system_->PlayOneShot(*this, oneShot, volumeScale);
}

float AudioSource::playbackTime() const { return system_ && voice >= 0 ? system_->PlaybackTime(voice) : 0.0f; }

void AudioSource::SetPlaybackTime(float seconds) {
    if (system_ && voice >= 0) system_->SetPlaybackTime(voice, seconds);
}

}  // namespace engine
