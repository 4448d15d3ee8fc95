#pragma once
/// A contact report, as seen from one of the two colliders. Valid only during the hook that
/// receives it: keep what you need, not the report.

#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/ContactPoint2D.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision2D {
    Collider2D* collider = nullptr;         ///< the other collider
    Collider2D* otherCollider = nullptr;    ///< ours
    GameObject* gameObject = nullptr;       ///< the other collider's object
    Rigidbody2D* rigidbody = nullptr;       ///< the other collider's body (null for a static collider)
    Rigidbody2D* otherRigidbody = nullptr;  ///< our body (null for a static collider)
    /// Where they touch, in world space; empty for a contact that ended.
    std::vector<ContactPoint2D> contacts;
    /// Our body's velocity minus the other's, as they are after the step.
    Vector2 relativeVelocity;
};

}  // namespace engine
