#include "platform/render/ScreenFit.h"

#include <algorithm>
#include <cstdint>

namespace engine::ScreenFit {

namespace {
// What the window leaves free of the display's usable area: a share of its height, so the
// title bar and frame stay on screen, and never less than a fixed few points.
constexpr float kMarginShare = 0.08f;
constexpr int kLeastMargin = 48;
// A window smaller than this (in 9:16 steps) would make the menus unreadable.
constexpr int kLeastStep = 20;  // 180 × 320
}  // namespace

bool HasSideBars(int screenWidth, int screenHeight) {
    // In whole numbers: wider than 9:16 when width × 16 > height × 9.
    return static_cast<int64_t>(screenWidth) * 16 > static_cast<int64_t>(screenHeight) * 9;
}

ScreenRect FieldRect(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(std::max(1, screenWidth));
    const float h = static_cast<float>(std::max(1, screenHeight));
    if (!HasSideBars(screenWidth, screenHeight)) return ScreenRect{0.0f, 0.0f, w, h};
    const float fieldWidth = h * kFieldAspect;
    return ScreenRect{0.5f * (w - fieldWidth), 0.0f, fieldWidth, h};
}

WindowSize WindowSizeFor(int usableWidth, int usableHeight) {
    const int marginH = std::max(kLeastMargin, static_cast<int>(static_cast<float>(usableHeight) * kMarginShare));
    const int marginW = std::max(kLeastMargin, static_cast<int>(static_cast<float>(usableWidth) * kMarginShare));
    const int freeWidth = usableWidth - marginW;
    const int freeHeight = usableHeight - marginH;
    // Whole steps of 9 × 16 points keep the window exactly the field's shape.
    const int step = std::max(kLeastStep, std::min(freeWidth / 9, freeHeight / 16));
    return WindowSize{9 * step, 16 * step};
}

}  // namespace engine::ScreenFit
