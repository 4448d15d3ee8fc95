#pragma once
/// One point where two colliders touch, as reported to one of them.

#include "platform/core/Math.h"

namespace engine {

struct ContactPoint2D {
    /// In world space.
    Vector2 point;
    /// Unit surface normal at the point, pointing from the other collider towards ours.
    Vector2 normal;
};

}  // namespace engine
