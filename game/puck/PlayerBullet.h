#pragma once
/// The shot of the puck's gun: launched straight up once, it chips the first block it meets,
/// smashes boulders on its way without stopping, and vanishes on anything else.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

using namespace engine;

class PlayerBullet : public Behaviour {
public:
    // ---- set on the template ----
    Ref<Rigidbody2D> rb;
    const Template* hitEffect = nullptr;        // on a block or any surface but a shield
    const Template* shieldHitEffect = nullptr;  // on a shield
    float speed = 0.0f;                         // size of the upward launch impulse

    // ---- hooks ----
    /// The launch: one impulse straight up in the world, whatever the bullet's turn.
    void Start() override;
    /// The hit, decided by the tag of what it struck.
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    /// Leaves `effect` at the first contact point and removes the bullet.
    void Hit(const Collision2D& collision, const Template* effect);
};

}  // namespace game
