#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace engine {

/// Draws a sprite at its object's transform (position, turn, scale), tinted by `color`
/// (alpha included). Nothing is drawn while it is disabled or its object is inactive.
class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color = Color::White();
    /// Higher draws later (on top); ties draw in the order the renderers were made.
    int sortingOrder = 0;
    /// Mirror the image left to right / top to bottom.
    bool flipX = false;
    bool flipY = false;
    /// Added light: the image brightens what lies beneath instead of covering it.
    bool additive = false;
};

}  // namespace engine
