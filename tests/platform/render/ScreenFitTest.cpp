#include "platform/render/ScreenFit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace engine {
namespace {

struct Shape {
    const char* name;
    int width, height;
    bool sideBars;  // wider than 9:16
};

const Shape kShapes[] = {
    {"Portrait540x960", 540, 960, false},  {"Landscape1280x720", 1280, 720, true},
    {"Square1280x1024", 1280, 1024, true}, {"TallPhone412x915", 412, 915, false},
    {"Window1100x600", 1100, 600, true},   {"Wide2000x900", 2000, 900, true},
};

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }

class ScreenFitShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenFitShapes, TheFieldRectHoldsTheWhole9By16FieldCentred) {
    const Shape s = GetParam();
    const ScreenRect field = ScreenFit::FieldRect(s.width, s.height);
    EXPECT_EQ(ScreenFit::HasSideBars(s.width, s.height), s.sideBars);
    // Inside the screen, centred across it, and as large as the screen allows.
    EXPECT_GE(field.x, 0.0f);
    EXPECT_LE(field.x + field.width, static_cast<float>(s.width) + 1e-3f);
    EXPECT_NEAR(field.centreX(), 0.5f * static_cast<float>(s.width), 1e-3f);
    EXPECT_FLOAT_EQ(field.y, 0.0f);
    EXPECT_FLOAT_EQ(field.height, static_cast<float>(s.height));
    if (s.sideBars) {
        // Exactly the field's shape, with a bar on either side.
        EXPECT_NEAR(field.width / field.height, 9.0f / 16.0f, 1e-5f);
        EXPECT_GT(field.x, 1.0f);
    } else {
        // The width fits; the view reaches further up and down than the field.
        EXPECT_FLOAT_EQ(field.width, static_cast<float>(s.width));
        EXPECT_GE(field.height * 9.0f, field.width * 16.0f - 1e-2f);
    }
}

/// A camera fitted the way the game fits it: the field's width across the field rect.
class FittedView : public ::testing::TestWithParam<Shape> {
protected:
    static constexpr float kFieldWidth = 7.0f;
    static constexpr float kFieldHeight = kFieldWidth * 16.0f / 9.0f;

    void SetUp() override {
        engine.render().SetScreenSize(GetParam().width, GetParam().height);
        GameObject& object = engine.scene().CreateObject("Camera");
        object.transform().SetPosition(Vector3{0.0f, 0.0f, -10.0f});
        camera = &object.AddComponent<Camera>();
        const ScreenRect field = engine.render().fieldRect();
        camera->orthographicSize = kFieldWidth / field.width * 0.5f * field.height;
    }

    Engine engine;
    Camera* camera = nullptr;
};

TEST_P(FittedView, TheWholeFieldIsOnScreenAndTouchesLandWhereItIsSeen) {
    const Shape s = GetParam();
    // Each corner of the field is drawn on the screen...
    for (const Vector2 corner :
         {Vector2{-0.5f, -0.5f}, Vector2{0.5f, -0.5f}, Vector2{-0.5f, 0.5f}, Vector2{0.5f, 0.5f}}) {
        const Vector3 world{corner.x * kFieldWidth, corner.y * kFieldHeight, 0.0f};
        const Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_GE(screen.x, -0.01f);
        EXPECT_LE(screen.x, static_cast<float>(s.width) + 0.01f);
        EXPECT_GE(screen.y, -0.01f);
        EXPECT_LE(screen.y, static_cast<float>(s.height) + 0.01f);
        // ...and a touch there reaches the same spot of the world.
        const Vector3 back = camera->ScreenToWorldPoint(Vector3{screen.x, screen.y, 0.0f});
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, world.y, 1e-3f);
    }
    // The field's side edges are the field rect's edges: with bars, nothing of the world
    // beyond the field shows; without, the width is exactly the field's.
    const ScreenRect field = engine.render().fieldRect();
    EXPECT_NEAR(camera->ScreenToWorldPoint(Vector3{field.x, field.centreY(), 0.0f}).x, -0.5f * kFieldWidth, 1e-3f);
    EXPECT_NEAR(camera->ScreenToWorldPoint(Vector3{field.x + field.width, 0.0f, 0.0f}).x, 0.5f * kFieldWidth, 1e-3f);
    EXPECT_NEAR(camera->aspect(), field.width / field.height, 1e-6f);
    EXPECT_NEAR(camera->pixelsPerUnit(), field.width / kFieldWidth, 1e-3f);
}

TEST_P(FittedView, TheCanvasCoversTheFieldAtTheReferenceWidth) {
    const Shape s = GetParam();
    const UiSystem& ui = engine.ui();
    const Vector2 size = ui.canvasSize();
    const ScreenRect field = engine.render().fieldRect();
    // Always 1080 across; exactly 1920 high beside bars, taller on tall phones.
    EXPECT_NEAR(size.x, UiSystem::kReferenceWidth, 1e-2f);
    if (s.sideBars)
        EXPECT_NEAR(size.y, UiSystem::kReferenceHeight, 1e-2f);
    else
        EXPECT_GE(size.y, UiSystem::kReferenceHeight - 1e-2f);
    // Its corners are the field rect's, so menus keep their size against the field.
    const Vector2 low = ui.CanvasToScreen({0.0f, 0.0f});
    const Vector2 high = ui.CanvasToScreen(size);
    EXPECT_NEAR(low.x, field.x, 1e-2f);
    EXPECT_NEAR(low.y, field.y, 1e-2f);
    EXPECT_NEAR(high.x, field.x + field.width, 1e-2f);
    EXPECT_NEAR(high.y, field.y + field.height, 1e-2f);
    // And a screen point comes back to the canvas point it was made from.
    const Vector2 point{810.0f, 300.0f};
    const Vector2 round = ui.ScreenToCanvas(ui.CanvasToScreen(point));
    EXPECT_NEAR(round.x, point.x, 1e-2f);
    EXPECT_NEAR(round.y, point.y, 1e-2f);
    // The world and the canvas agree: the canvas's left and right edges are the field's.
    EXPECT_NEAR(camera->ScreenToWorldPoint(Vector3{low.x, low.y, 0.0f}).x, -0.5f * kFieldWidth, 1e-3f);
    EXPECT_NEAR(camera->ScreenToWorldPoint(Vector3{high.x, high.y, 0.0f}).x, 0.5f * kFieldWidth, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFitShapes, ::testing::ValuesIn(kShapes), ShapeName);
INSTANTIATE_TEST_SUITE_P(Shapes, FittedView, ::testing::ValuesIn(kShapes), ShapeName);

struct Display {
    const char* name;
    int usableWidth, usableHeight;
    WindowSize expected;
};

class WindowSizeChoice : public ::testing::TestWithParam<Display> {};

TEST_P(WindowSizeChoice, IsTheLargest9By16SizeThatFitsWithAMargin) {
    const Display d = GetParam();
    const WindowSize size = ScreenFit::WindowSizeFor(d.usableWidth, d.usableHeight);
    EXPECT_EQ(size.width, d.expected.width);
    EXPECT_EQ(size.height, d.expected.height);
    EXPECT_EQ(size.width * 16, size.height * 9) << "not the field's shape";
    if (d.usableHeight >= 400) {
        // Room is left for the title bar and the frame.
        EXPECT_LE(size.height + 48, d.usableHeight);
        EXPECT_LE(size.width + 48, d.usableWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowSizeChoice,
                         ::testing::Values(
                             // A 1366 × 768 laptop with a panel: the old 540 × 960 would have run off it.
                             Display{"Laptop1366x738", 1366, 738, {378, 672}},
                             Display{"FullHd1920x1050", 1920, 1050, {540, 960}},
                             Display{"Square1280x1024", 1280, 1024, {522, 928}},
                             Display{"Portrait1080x1870", 1080, 1870, {963, 1712}},
                             // A narrow usable area is limited by its width.
                             Display{"NarrowStrip500x1900", 500, 1900, {450, 800}},
                             // Absurdly small areas still get a window one can use.
                             Display{"Tiny300x200", 300, 200, {180, 320}}),
                         [](const ::testing::TestParamInfo<Display>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
