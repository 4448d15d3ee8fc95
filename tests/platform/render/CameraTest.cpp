/*
 * Checks how a camera maps between screen pixels and world points, which camera counts as main,
 * and what size a screen without a window reports. The mapping cases run through one parameterised
 * test that goes from pixels to the world and back, so the two directions check each other. Each
 * test builds its own engine, so no camera or screen size carries over.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace engine {
namespace {

// One row of the mapping table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct ScreenCase {
    const char* name;
    int width, height;
    float orthographicSize;
    Vector2 cameraAt;
    Vector3 screen;
    Vector2 world;
};

class CameraScreenToWorld : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraScreenToWorld, MapsPixelsToTheWorld) {
    const ScreenCase& c = GetParam();
    Engine engine;
    engine.render().SetScreenSize(c.width, c.height);
    GameObject& object = engine.scene().CreateObject("Camera");
    object.transform().SetPosition(Vector3{c.cameraAt.x, c.cameraAt.y, -10.0f});
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = c.orthographicSize;

    const Vector3 world = camera.ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(world.x, c.world.x, 1e-4f);
    EXPECT_NEAR(world.y, c.world.y, 1e-4f);
    // The screen point's z is a depth in front of the camera, which stands at z = -10: a depth of
    // 10 lands on z = 0.
    EXPECT_FLOAT_EQ(world.z, -10.0f + c.screen.z);

    // And back again.
    const Vector3 screen = camera.WorldToScreenPoint(world);
    // The tolerance is wider than for world units, since pixel values run up to 1920 and a float
    // has fewer decimals left there.
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
}

// PortraitMovedCamera, worked through: pixel (350, 400) is 80 right of and 80 below the centre
// (270, 480), so one unit each way, and from the camera at (1, -2) that gives (2, -3).
INSTANTIATE_TEST_SUITE_P(
    PortraitAndLandscape, CameraScreenToWorld,
    ::testing::Values(
        // Portrait 540 × 960 at size 6: 80 pixels per unit, 6.75 units across.
        ScreenCase{"PortraitCentre", 540, 960, 6.0f, {0, 0}, {270, 480, 0}, {0, 0}},
        ScreenCase{"PortraitBottomLeft", 540, 960, 6.0f, {0, 0}, {0, 0, 0}, {-3.375f, -6.0f}},
        ScreenCase{"PortraitTopRight", 540, 960, 6.0f, {0, 0}, {540, 960, 0}, {3.375f, 6.0f}},
        ScreenCase{"PortraitMovedCamera", 540, 960, 6.0f, {1.0f, -2.0f}, {350, 400, 10}, {2.0f, -3.0f}},
        // Landscape 1920 × 1080 at size 5: 108 pixels per unit; the side bars map beyond the field.
        ScreenCase{"LandscapeCentre", 1920, 1080, 5.0f, {0, 0}, {960, 540, 0}, {0, 0}},
        ScreenCase{"LandscapeBottomLeft", 1920, 1080, 5.0f, {0, 0}, {0, 0, 0}, {-80.0f / 9.0f, -5.0f}},
        ScreenCase{"LandscapeRightEdge", 1920, 1080, 5.0f, {0.5f, 0.5f}, {1920, 540, 0}, {80.0f / 9.0f + 0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// At 80 pixels per unit the probe is one unit right of the centre, which the quarter turn carries
// from (1, 0) to (0, 1).
TEST(Camera, TurnedCameraTurnsTheView) {
    Engine engine;
    engine.render().SetScreenSize(540, 960);
    GameObject& object = engine.scene().CreateObject("Camera");
    object.transform().SetRotation(Rotation::Euler(90.0f));
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = 6.0f;
    // The screen's right is the world's up when the camera is turned a quarter left.
    const Vector3 world = camera.ScreenToWorldPoint(Vector3{270 + 80, 480, 0});
    EXPECT_NEAR(world.x, 0.0f, 1e-4f);
    EXPECT_NEAR(world.y, 1.0f, 1e-4f);
}

TEST(Camera, TheFirstCameraIsMainUntilItGoes) {
    Engine engine;
    EXPECT_EQ(engine.render().mainCamera(), nullptr);
    GameObject& first = engine.scene().CreateObject("First");
    Camera& a = first.AddComponent<Camera>();
    Camera& b = engine.scene().CreateObject("Second").AddComponent<Camera>();
    EXPECT_EQ(engine.render().mainCamera(), &a);
    engine.scene().Destroy(first);
    // The frame after Destroy lets the removal take effect before the main camera is asked for
    // again; the second camera then takes over without any call to choose it.
    engine.Step();
    EXPECT_EQ(engine.render().mainCamera(), &b);
}

// Without a window the configured size is what the screen reports, and one pixel counts as one, so
// the density is 1.
TEST(RenderSystem, HeadlessScreenHasTheConfiguredSize) {
    EngineConfig config;
    config.windowWidth = 720;
    config.windowHeight = 1280;
    Engine engine(config);
    EXPECT_EQ(engine.render().screenWidth(), 720);
    EXPECT_EQ(engine.render().screenHeight(), 1280);
    EXPECT_FALSE(engine.render().hasWindow());
    EXPECT_FLOAT_EQ(engine.render().pixelDensity(), 1.0f);
}

}  // namespace
}  // namespace engine
