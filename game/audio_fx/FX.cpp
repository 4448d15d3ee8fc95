#include "game/audio_fx/FX.h"

#include "game/audio_fx/PlayerCamera.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace game {

void FX::Start() {
    if (cameraShake) {
        if (PlayerCamera* shaker = scene().FindObjectOfType<PlayerCamera>()) shaker->CameraShake();
    }

    if (AudioSource* sound = audioToRandomPitch.get()) {
        const float pitch = sound->pitch;
        sound->pitch = random().Range(pitch - maxPitchVary, pitch + maxPitchVary);
    }

    Destroy(gameObject(), lifetime);
}

void FX::Update() {
    AudioSource* sound = audioToFade.get();
    if (!sound) return;
    const float fadeTime = lifetime * fadeMultiplier;
    // A zero fade time would make the volume NaN; such a sound is simply silent at once.
    if (fadeTime <= 0.0f) {
        sound->volume = 0.0f;
        return;
    }
    sound->volume = Mathf::Clamp01(sound->volume - time().deltaTime() / fadeTime);
}

}  // namespace game
