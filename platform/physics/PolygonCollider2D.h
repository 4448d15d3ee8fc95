#pragma once
/// A closed polygon through the given points (object space, either winding). Concave outlines
/// are split into triangles, so any simple polygon works.

#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void DescribeShape(ShapeBuilder& out) const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
