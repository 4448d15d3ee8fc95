#pragma once
/// An open line through the given points (object space), solid from both sides. Good for
/// walls; it encloses nothing, so ray casts and overlaps only meet its line.

#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D();
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void DescribeShape(ShapeBuilder& out) const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
