#pragma once
/// Surface of a collider: how it rubs and how it bounces.

namespace engine {

struct PhysicsMaterial2D {
    /// Coulomb friction; two surfaces meet with the geometric mean of theirs.
    float friction = 0.4f;
    /// Restitution, 0 (dead) to 1 (keeps all its speed); the livelier surface of two wins.
    float bounciness = 0.0f;
};

}  // namespace engine
