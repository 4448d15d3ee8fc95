/*
 * Plays shake states on the animator from their beginning; without an animator nothing plays.
 */
#include "game/audio_fx/PlayerCamera.h"

#include "game/Names.h"
#include "platform/core/Random.h"
#include "platform/render/Animator.h"

namespace game {

void PlayerCamera::CameraShake() {
    const int variant = random().Range(1, 3);
    // The random draw is already spent here, animator or not.
    if (!animator) return;
    animator->Play(variant == 1 ? states::kShake1 : states::kShake2, -1, 0.0f);
}

void PlayerCamera::BigShake() {
    if (animator) animator->Play(states::kBigShake, -1, 0.0f);
}

}  // namespace game
