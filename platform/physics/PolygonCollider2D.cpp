#include "platform/physics/PolygonCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace engine {

// A unit square until told otherwise, like a new box.
PolygonCollider2D::PolygonCollider2D() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::DescribeShape(ShapeBuilder& out) const { out.Polygon(points_.data(), points_.size()); }

}  // namespace engine
