#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace engine {

/// A sprite (or a plain rounded rectangle) filling its object's UiRect, tinted by `color`.
/// With `raycastTarget` it catches touches, so what lies beneath doesn't get them.
class Image : public Component {
public:
    Sprite sprite;  // null: a plain rectangle of `color`
    Color color = Color::White();
    float cornerRadius = 0.0f;  // reference pixels, for plain rectangles
    bool raycastTarget = true;
    /// Keep the sprite's own width-to-height ratio inside the rectangle.
    bool preserveAspect = false;
};

}  // namespace engine
