#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

/// Where a UI element sits, in reference pixels of the 1080 × 1920 canvas (y up): `anchor`
/// (0..1) picks a point of the parent's rectangle (the nearest UiRect up the parents, or the
/// whole canvas), `position` offsets it, `pivot` is the element's own point placed there,
/// `size` its size. With `stretch` the element fills its parent's rectangle, inset by
/// `position` on every side, and `size` is ignored. The object's local scale scales the
/// element about its pivot, and its local position adds to `position` (so animations can
/// move and scale UI).
class UiRect : public Component {
public:
    Vector2 anchor{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0.0f, 0.0f};
    Vector2 size{100.0f, 100.0f};
    int sortingOrder = 0;  // among siblings; higher draws later, on top
    bool stretch = false;
};

/// A rectangle on the canvas, in reference pixels, origin bottom left.
struct CanvasRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

}  // namespace engine
