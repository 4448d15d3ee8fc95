#pragma once
/// A falling hazard dropped by a breaking block. It pops up spinning, tumbles down, shakes the
/// camera at every knock, and destroys the puck it touches, which ends the game.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

using namespace engine;

class PlayerCamera;

class Boulder : public Behaviour {
public:
    // ---- set on the template ----
    Ref<Rigidbody2D> rb;
    float rotationSpeed = 0.0f;             // scale of the random spin at launch (torque)
    const Template* breakEffect = nullptr;  // where the boulder breaks
    const Template* hitEffect = nullptr;    // at every knock

private:
    Ref<PlayerCamera> playerCamera;  // the camera shaker, found at set-up

public:
    // ---- hooks ----
    /// The launch: a random spin, and a pop up and to a random side.
    void Start() override;
    /// Every knock shakes and sparks; a knock on the puck is fatal to it and to the boulder.
    void OnCollisionEnter2D(const Collision2D& collision) override;

    // ---- operations ----
    /// Removes the boulder with its break effect (the puck, a bullet, the end of a game).
    void Break();
};

}  // namespace game
