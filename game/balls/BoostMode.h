#pragma once
/// One strength of boost: what a ball becomes for a while after the puck hits it. The ball's
/// template lists them from the gentlest to the strongest; the first one is also the ball's
/// unboosted colour.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class ParticleSystem;
}

namespace game {

struct BoostMode {
    int damage = 1;                                   // the ball's damage while boosted
    float velocityMultiplier = 1.0f;                  // speed limit = unboosted limit × this
    float boostTime = 1.0f;                           // seconds of scaled game time
    engine::Color modeColor;                          // ball tint and trail colour
    const engine::Template* hitEffect = nullptr;      // the ball's hit effect while boosted
    engine::Ref<engine::ParticleSystem> boostEffect;  // plays on the ball while boosted
};

}  // namespace game
