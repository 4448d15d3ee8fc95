/*
 * Plays layered music by moving track volumes a little each frame. While musicIsPlaying is set,
 * Update raises the tracks whose flag is on; otherwise it lowers those whose flag is off.
 * StartMusic silences and restarts the tracks before it adds a layer, and AddLayer only sets a
 * flag, so a new layer grows audible through later updates.
 */
#include "game/audio_fx/AudioManager.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace game {

void AudioManager::Update() {
    const float deltaTime = time().deltaTime();
    if (musicIsPlaying)
        FadeIn(deltaTime);
    else
        FadeOut(deltaTime);
}

void AudioManager::StartMusic() {
    for (const Ref<AudioSource>& track : audioTracks)
        if (track) track->volume = 0.0f;
    MusicToggle(true);
    AddLayer();
}

void AudioManager::MusicToggle(bool play) {
    if (play) {
        // All in this frame, from the top, so the layers stay in step.
        for (const Ref<AudioSource>& track : audioTracks)
            if (track) track->Play();
        musicIsPlaying = true;
        return;
    }
    // FadeOut skips a track whose flag is still set, so the flags must be cleared here; resetting
    // the level makes the next start begin at layer 0.
    std::fill(tracksPlaying.begin(), tracksPlaying.end(), false);
    musicLevel = 0;
    musicIsPlaying = false;
}

void AudioManager::AddLayer() {
    // kMaxLayer is an inclusive index, so the level can reach 7.
    if (musicLevel > kMaxLayer) return;
    // A scene with fewer flags than layers has nothing more to switch on.
    if (musicLevel >= static_cast<int>(tracksPlaying.size())) return;
    tracksPlaying[static_cast<size_t>(musicLevel)] = true;
    musicLevel += 1;
}

// ---- per frame ----

void AudioManager::FadeIn(float deltaTime) {
    const size_t count = std::min(audioTracks.size(), tracksPlaying.size());
    for (size_t i = 0; i < count; ++i) {
        AudioSource* track = audioTracks[i].get();
        if (!track || !tracksPlaying[i]) continue;
        track->volume = std::min(1.0f, track->volume + kFadeInPerSecond * deltaTime);
    }
}

void AudioManager::FadeOut(float deltaTime) {
    const size_t count = std::min(audioTracks.size(), tracksPlaying.size());
    for (size_t i = 0; i < count; ++i) {
        AudioSource* track = audioTracks[i].get();
        if (!track || tracksPlaying[i] || track->volume <= 0.0f) continue;
        track->volume = std::max(0.0f, track->volume - kFadeOutPerSecond * deltaTime);
    }
}

}  // namespace game
