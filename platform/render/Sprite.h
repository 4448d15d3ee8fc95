#pragma once
/// An image drawn by code with Cairo. The renderer rasterises it on first use at the pixel
/// density it is shown at (and again if that changes a lot), so no image files are needed.

#include <functional>
#include <memory>
#include <string>

typedef struct _cairo cairo_t;  // NOLINT: Cairo's own spelling

namespace engine {

struct SpriteAsset {
    std::string name;
    float width = 1.0f;   // world units
    float height = 1.0f;  // world units
    /// World units around the box that the drawing may spill into (glows); the box itself
    /// is what sits at the renderer's position and scale.
    float glow = 0.0f;
    /// Draws the image into a `width` × `height` box of Cairo user space (one unit per world
    /// unit, origin at the box's top left, y down), already scaled to the pixel density. The
    /// glow margin lies at negative coordinates and beyond `width`/`height`. Null: a plain
    /// white box.
    std::function<void(cairo_t*)> draw;
};
using Sprite = std::shared_ptr<const SpriteAsset>;

}  // namespace engine
