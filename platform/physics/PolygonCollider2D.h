#pragma once
/// A closed polygon through the given points (object space, either winding). Concave outlines
/// are split into triangles, so any simple polygon works.

#include "platform/physics/PointsCollider2D.h"

namespace engine {

class PolygonCollider2D : public PointsCollider2D {
public:
    PolygonCollider2D();

protected:
    void DescribeShape(ShapeBuilder& out) const override;
};

}  // namespace engine
