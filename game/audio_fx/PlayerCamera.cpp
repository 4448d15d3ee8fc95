/*
 * Plays the shakes through the animator and gives the camera its rest pose at Start, which drawing
 * switches to while reduced motion is on.
 */
#include "game/audio_fx/PlayerCamera.h"

#include "game/Names.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"

namespace game {

void PlayerCamera::CameraShake() {
    // Drawn before the animator check, so a camera without one still uses up a random number and a
    // seeded game's sequence stays the same.
    const int variant = random().Range(1, 3);
    if (!animator) return;
    animator->Play(variant == 1 ? states::kShake1 : states::kShake2, -1, 0.0f);
}

void PlayerCamera::BigShake() {
    if (animator) animator->Play(states::kBigShake, -1, 0.0f);
}

void PlayerCamera::Start() {
    // Where the camera stands before any shake: what a still picture is drawn from.
    if (Camera* camera = gameObject().GetComponent<Camera>()) {
        camera->restPosition = transform().position();
        camera->restRotation = transform().rotation();
    }
}

void PlayerCamera::SetReducedMotion(bool reduced) {
    reducedMotion_ = reduced;
    if (Camera* camera = gameObject().GetComponent<Camera>()) camera->drawAtRest = reduced;
}

}  // namespace game
