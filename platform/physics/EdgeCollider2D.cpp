#include "platform/physics/EdgeCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace engine {

// A unit segment along x until told otherwise.
EdgeCollider2D::EdgeCollider2D() : PointsCollider2D({{-0.5f, 0.0f}, {0.5f, 0.0f}}) {}

void EdgeCollider2D::DescribeShape(ShapeBuilder& out) const {
    for (size_t i = 0; i + 1 < points_.size(); ++i) out.Edge(points_[i], points_[i + 1]);
}

}  // namespace engine
