/*
 * Draws ribbons into small in-memory pixel buffers and reads single pixels back to check coverage,
 * blending and clipping. The raster writes straight into the vector each test owns, so results are
 * read from that vector at row * kW + column.
 */
#include "platform/render/RibbonRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr int kW = 64, kH = 32;

int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }

// Always pure red, so the red channel alone tells how much of the ribbon reached a pixel.
RibbonPoint Point(float x, float y, float halfWidth, float alpha) {
    RibbonPoint p;
    p.x = x;
    p.y = y;
    p.halfWidth = halfWidth;
    p.r = 1.0f;
    p.g = p.b = 0.0f;
    p.a = alpha;
    return p;
}

TEST(RibbonRaster, SegmentsMeetWithoutSeamsOrGaps) {
    // Half-transparent red along a straight line in several segments: a pixel filled twice
    // where two segments meet would come out redder, one missed would stay black.
    std::vector<uint32_t> pixels(kW * kH, 0xFF000000u);
    RibbonRaster raster(pixels.data(), kW, kH, kW);
    std::vector<RibbonPoint> path;
    // Nine points from 4 to 60 give eight segments; the joints at 11, 18 and so on to 53 all fall
    // inside the columns scanned below.
    for (float x = 4.0f; x <= 60.0f; x += 7.0f) path.push_back(Point(x, 16.0f, 6.0f, 0.5f));
    raster.Draw(path, false);
    const int middle = Red(pixels[16 * kW + 10]);
    EXPECT_NEAR(middle, 128, 2);
    for (int x = 6; x < 58; ++x) EXPECT_EQ(Red(pixels[16 * kW + x]), middle) << "x " << x;
    // Soft towards the edges, nothing outside.
    EXPECT_LT(Red(pixels[21 * kW + 30]), middle);
    EXPECT_EQ(pixels[26 * kW + 30], 0xFF000000u);
    EXPECT_EQ(pixels[16 * kW + 62], 0xFF000000u);
}

TEST(RibbonRaster, ColourAndAlphaRunAlongAndAddedLightAdds) {
    std::vector<uint32_t> pixels(kW * kH, 0xFF202020u);
    RibbonRaster raster(pixels.data(), kW, kH, kW);
    raster.Draw({Point(0.0f, 8.0f, 4.0f, 1.0f), Point(64.0f, 8.0f, 4.0f, 0.0f)}, false);
    EXPECT_GT(Red(pixels[8 * kW + 4]), Red(pixels[8 * kW + 32]));
    EXPECT_GT(Red(pixels[8 * kW + 32]), Red(pixels[8 * kW + 60]));

    raster.Draw({Point(0.0f, 24.0f, 4.0f, 0.5f), Point(64.0f, 24.0f, 4.0f, 0.5f)}, true);
    const uint32_t lit = pixels[24 * kW + 32];
    // Adding gives 32 + 128 = 160, whereas ordinary blending would halve the background first and
    // give about 144.
    EXPECT_NEAR(Red(lit), 0x20 + 128, 2);
    EXPECT_EQ(static_cast<int>((lit >> 8) & 0xFF), 0x20);  // other channels untouched
}

TEST(RibbonRaster, RibbonsOffTheImageAreClippedAndDashesLeaveGaps) {
    std::vector<uint32_t> pixels(kW * kH, 0u);
    RibbonRaster raster(pixels.data(), kW, kH, kW);
    // Both ends lie outside the image, yet the line between them crosses it.
    raster.Draw({Point(-50.0f, -10.0f, 30.0f, 1.0f), Point(200.0f, 80.0f, 30.0f, 1.0f)},
                false);  // must not write outside
    std::vector<uint32_t> dashed(kW * kH, 0u);
    RibbonRaster dashes(dashed.data(), kW, kH, kW);
    // One flag per segment, not per point: four points make three segments, and columns 8, 24 and
    // 40 are their middles.
    const std::vector<bool> on{true, false, true};
    dashes.Draw({Point(0, 16, 4, 1), Point(16, 16, 4, 1), Point(32, 16, 4, 1), Point(48, 16, 4, 1)}, false, &on);
    EXPECT_GT(Red(dashed[16 * kW + 8]), 200);
    EXPECT_EQ(Red(dashed[16 * kW + 24]), 0);
    EXPECT_GT(Red(dashed[16 * kW + 40]), 200);
}

}  // namespace
}  // namespace engine
