#pragma once
/// A collider whose shape is a list of points in object space: the common part of the edge
/// and the polygon collider, which differ only in how the points are joined.

#include <utility>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

class PointsCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points) {
        points_ = std::move(points);
        ShapeChanged();
    }

protected:
    explicit PointsCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}

    std::vector<Vector2> points_;
};

}  // namespace engine
