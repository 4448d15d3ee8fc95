#pragma once
/// Left where a ball stops phasing: a short-lived solid that hits the block it touches, so a
/// ball that ends its phase inside a block still breaks into it.

#include "platform/core/Behaviour.h"

namespace game {

using namespace engine;

class PhaseEndBuster : public Behaviour {
public:
    /// Seconds the buster lives after its first frame when it touches nothing.
    static constexpr float kLifetime = 0.25f;
    /// What it deals to the block it touches.
    static constexpr int kDamage = 5;

    // ---- hooks ----
    void Start() override;
    /// The first block it touches takes the hit, and the buster is spent.
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace game
