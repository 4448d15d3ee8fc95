#pragma once
/// A circle around the collider's offset. A non-uniform scale takes its larger axis.

#include "platform/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void DescribeShape(ShapeBuilder& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
