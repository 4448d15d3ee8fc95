#pragma once
/// An open line through the given points (object space), solid from both sides. Good for
/// walls; it encloses nothing, so ray casts and overlaps only meet its line.

#include "platform/physics/PointsCollider2D.h"

namespace engine {

class EdgeCollider2D : public PointsCollider2D {
public:
    EdgeCollider2D();

protected:
    void DescribeShape(ShapeBuilder& out) const override;
};

}  // namespace engine
