/*
 * Describes the box around the origin, leaving offset, scale and the rebuild to the base class.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::DescribeShape(ShapeBuilder& out) const { out.Box({}, size_); }

}  // namespace engine
