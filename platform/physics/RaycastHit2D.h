#pragma once
/// The result of a ray cast: the first collider along the ray, or none.

#include "platform/core/Math.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  ///< null when nothing was hit
    Vector2 point;                   ///< where the ray meets the collider, in world space
    Vector2 normal;                  ///< surface normal there, facing the ray
    float distance = 0.0f;           ///< from the ray's origin to `point`
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
