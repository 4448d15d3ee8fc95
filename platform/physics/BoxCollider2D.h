#pragma once
/// A rectangle centred on the collider's offset, turning with its object.

#include "platform/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    void DescribeShape(ShapeBuilder& out) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
