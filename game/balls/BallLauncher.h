#pragma once
/// A barrel on a hinge that puts a ball into play: `Aim` turns it to a random angle within its
/// limits, and a second later, if no ball is in play, it fires one along the barrel and starts
/// the controller's watch for lost balls.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace game {

using namespace engine;

class BallLauncher : public Behaviour {
public:
    // ---- set on the launcher's scene object (degrees, impulses in mass × units/s) ----
    float startingZRotation = 0.0f;        // barrel angle before the first aim
    float maxRotation = 0.0f;              // largest aim angle
    float minRotation = 0.0f;              // smallest aim angle
    float maxFireForce = 0.0f;             // largest launch impulse
    float minFireForce = 0.0f;             // smallest launch impulse
    const Template* fireEffect = nullptr;  // at the fire point when a ball leaves
    Ref<GameObject> barrelHinge;           // turns toward the aim
    Ref<GameObject> firePoint;             // the ball leaves here, along its up direction
    const Template* ball = nullptr;

private:
    Rotation newRotation;  // what the hinge eases toward

public:
    // ---- hooks ----
    void Start() override;
    void Update() override;

    // ---- operations ----
    /// A new aim, and a shot a second later unless a ball is in play by then.
    void Aim();
    /// The same as `Aim`, for scene events.
    void Fire();
    /// Drops every shot still waiting: called at the end of a game, so none fires into the
    /// menu or the next game.
    void CancelShots();

    // ---- read access for tests ----
    float aimAngle() const { return newRotation.angle(); }

private:
    Routine FireBall();
};

}  // namespace game
