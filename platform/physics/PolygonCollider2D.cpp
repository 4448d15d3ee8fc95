#include "platform/physics/PolygonCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace engine {

// A unit square until told otherwise, like a new box.
PolygonCollider2D::PolygonCollider2D()
    : PointsCollider2D({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {}

void PolygonCollider2D::DescribeShape(ShapeBuilder& out) const { out.Polygon(points_.data(), points_.size()); }

}  // namespace engine
