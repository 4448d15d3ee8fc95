#pragma once
/// A falling pickup dropped by a breaking block. It pops out of the block, falls, and when the
/// puck touches it asks the controller for each effect its flags name; missed, it falls into
/// the kill zone.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

using namespace engine;

class Powerup : public Behaviour {
public:
    // ---- what the pickup grants, set on its template ----
    bool multiply = false;                   // every ball splits
    bool puckShift = false;                  // the puck changes shape
    bool phase = false;                      // every ball phases through blocks
    bool slowmotion = false;                 // slow motion
    bool gunPowerup = false;                 // the puck's gun fires for a while
    bool healthDrop = false;                 // one more health: the drop blocks give in Classic
    const Template* pickupEffect = nullptr;  // where it is taken, or cleared by Destroy
    const Template* pickupSound = nullptr;   // only where it is taken
    Ref<Rigidbody2D> rb;                     // takes the launch impulse

    /// Effect numbers the controller's `Powerup` dispatches on.
    static constexpr int kSplitEffect = 1;
    static constexpr int kPuckShiftEffect = 2;
    static constexpr int kPhaseEffect = 3;
    static constexpr int kSlowmotionEffect = 4;
    static constexpr int kGunEffect = 5;

    using Behaviour::Destroy;

    // ---- hooks ----
    /// The launch: up and to a random side.
    void Start() override;

    // ---- operations ----
    /// Taken by the puck: every flagged effect, in flag order, then its effects and removal.
    void Activate();
    /// Cleared without effect (barrier break, end of a game): the effect, but no sound.
    void Destroy();
};

}  // namespace game
