#pragma once
/// Fills trail ribbons straight into 32-bit pixels (the surface SDL's software renderer draws
/// into). SDL's own triangle filler goes through a scratch surface the size of each
/// triangle's bounding box, which made a few hundred trails cost tens of milliseconds; this
/// fills only the ribbon's own pixels, soft at the edges, with colours along its length.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// One point of a ribbon on the screen, in pixels (y down), with its half width and colour.
struct RibbonPoint {
    float x = 0.0f, y = 0.0f;
    float halfWidth = 0.0f;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;  // 0..1
};

class RibbonRaster {
public:
    /// `pixels` is `width` × `height` of 0xAARRGGBB (or 0x00RRGGBB) with `pitch` pixels a row.
    RibbonRaster(uint32_t* pixels, int width, int height, int pitch);

    /// Fills the ribbon along `points` (a path of at least two). With `additive` the ribbon
    /// adds its light; otherwise it blends over. `segmentOn`, if given, leaves out segments i
    /// where it is false (dashes).
    void Draw(const std::vector<RibbonPoint>& points, bool additive, const std::vector<bool>* segmentOn = nullptr);

    /// The half-width offset across the path at point `i`: along the mean of the directions
    /// in and out of it, so neighbouring segments share their edge; at a bounce (the path
    /// turning back) the way out alone, so the ribbon doesn't pinch.
    static void EdgeOffset(const std::vector<RibbonPoint>& points, size_t i, float& nx, float& ny);

private:
    struct Corner {
        float x, y;
    };
    void FillSegment(const RibbonPoint& a, const RibbonPoint& b, const Corner quad[4], bool additive);

    uint32_t* pixels_;
    int width_, height_, pitch_;
};

}  // namespace engine
