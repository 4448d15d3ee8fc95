#pragma once
/// An axis-aligned box in world space.

#include "platform/core/Math.h"

namespace engine {

struct Bounds2D {
    Vector2 center;
    Vector2 size;
    Vector2 extents() const { return size * 0.5f; }
    Vector2 min() const { return center - extents(); }
    Vector2 max() const { return center + extents(); }
};

}  // namespace engine
