#pragma once
/// How `Rigidbody2D::AddForce` and `AddTorque` apply what they are given.

namespace engine {

enum class ForceMode2D {
    /// A continuous push, applied over the next physics step only.
    Force,
    /// A kick that changes the velocity at once (mass × velocity change).
    Impulse,
};

}  // namespace engine
