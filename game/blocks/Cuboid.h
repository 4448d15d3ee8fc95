#pragma once
/// The game's currency, dropped by breaking blocks: it pops out, falls no faster than its limit,
/// and adds one to the saved balance when the puck touches it.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

using namespace engine;

class Cuboid : public Behaviour {
public:
    // ---- set on the template ----
    const Template* pickupEffect = nullptr;  // where it is collected or cleared
    Ref<Rigidbody2D> rb;
    float maxVelocity = 0.0f;  // speed limit, world units per second

    /// Pickups stop counting here, so the balance always fits the shop's display.
    static constexpr int kMaxCuboids = 99999;

    // ---- hooks ----
    /// The launch: a random pop and a little spin.
    void Start() override;
    /// The speed limit.
    void Update() override;
    /// Collection by the puck.
    void OnCollisionEnter2D(const Collision2D& collision) override;

    // ---- operations ----
    /// Removes the cuboid with its pickup effect (collection, the end of a game).
    void Break();
};

}  // namespace game
