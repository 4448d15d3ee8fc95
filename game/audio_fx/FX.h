#pragma once
/// A short-lived effect object (a hit spark, a break burst): it removes itself after its
/// lifetime and may shake the camera, vary a sound's pitch and fade a sound out meanwhile.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

using namespace engine;

class FX : public Behaviour {
public:
    float lifetime = 1.0f;                // seconds from set-up to removal; base of the fade
    bool cameraShake = false;             // a small camera shake at set-up
    Ref<AudioSource> audioToFade;         // falls to silence over the fade time, or none
    float fadeMultiplier = 1.0f;          // fade time = lifetime × fadeMultiplier
    Ref<AudioSource> audioToRandomPitch;  // pitch varied once at set-up, or none
    float maxPitchVary = 0.0f;            // largest change of pitch either way

    void Start() override;
    /// The fade; public so that a scene may drive it by hand.
    void Update() override;
};

}  // namespace game
