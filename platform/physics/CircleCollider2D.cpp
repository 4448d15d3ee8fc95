/*
 * Describes the circle around the origin; a new radius drops cached bounds and, while live, asks
 * for a rebuild.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::DescribeShape(ShapeBuilder& out) const { out.Circle({}, radius_); }

}  // namespace engine
