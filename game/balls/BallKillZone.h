#pragma once
/// The trigger below the field: removes every ball that falls into it, with a sound and an
/// effect (a special pair for the last ball), and clears falling boulders, pickups and cuboids.
/// Losing the ball is noticed by the controller's ball count, not here.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class AudioSource;
}

namespace game {

using namespace engine;

class BallKillZone : public Behaviour {
public:
    bool canKillPowerups = true;                    // also remove "Powerup" objects
    bool canKillCuboids = true;                     // also remove "Cuboid" objects
    const Template* ballDeathEffect = nullptr;      // where a ball is lost
    const Template* lastBallDeathEffect = nullptr;  // instead, where the last ball is lost
    Ref<AudioSource> ballLostSound;
    Ref<AudioSource> lastBallLostSound;

    void OnTriggerEnter2D(Collider2D& other) override;

private:
    void LoseBall(GameObject& ballPart);
};

}  // namespace game
