#pragma once
/// How the 9:16 field sits on a screen of any shape, and how big a window to open for it.
///
/// The whole field is always seen. On a screen narrower than 9:16 (a phone) the field's width
/// fills the screen's and the view reaches further up and down; on a wider one the field's
/// height fills the screen's and the field stands centred between two side bars. The camera
/// and the UI canvas both map into the same rectangle, so what is drawn and what is touched
/// agree on every shape.

namespace engine {

/// A rectangle of screen pixels, origin at the bottom left.
struct ScreenRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float centreX() const { return x + 0.5f * width; }
    float centreY() const { return y + 0.5f * height; }
};

/// A window size in the display's points.
struct WindowSize {
    int width = 0, height = 0;
};

namespace ScreenFit {

/// The field's shape: width ÷ height.
inline constexpr float kFieldAspect = 9.0f / 16.0f;

/// The part of a `screenWidth` × `screenHeight` screen the view fills: the whole screen when it
/// is 9:16 or narrower, else a centred 9:16 column as high as the screen.
ScreenRect FieldRect(int screenWidth, int screenHeight);

/// Whether a screen of this size is wider than the field, so that side bars show.
bool HasSideBars(int screenWidth, int screenHeight);

/// The largest exact 9:16 window that fits a display area of `usableWidth` × `usableHeight`
/// points with a margin left round it for the window's frame and title bar, never smaller
/// than a usable minimum.
WindowSize WindowSizeFor(int usableWidth, int usableHeight);

}  // namespace ScreenFit
}  // namespace engine
