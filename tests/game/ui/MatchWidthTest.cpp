#include "game/ui/MatchWidth.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "tests/CaseName.h"

namespace game {
namespace {

/// A camera fitted by MatchWidth on a screen of this size, after one frame; without a width,
/// MatchWidth keeps its own default.
engine::Camera& FittedCamera(engine::Engine& engine, int width, int height, std::optional<float> sceneWidth) {
    engine.render().SetScreenSize(width, height);
    engine::GameObject& object = engine.scene().CreateObject("Main Camera");
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    MatchWidth& fit = object.AddComponent<MatchWidth>();
    if (sceneWidth) fit.sceneWidth = *sceneWidth;
    engine.Step();
    return camera;
}

struct FitCase {
    int width, height;
    float expected;
};

class MatchWidthFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(MatchWidthFit, CameraSizeShowsTheSceneWidthAcrossTheScreen) {
    const FitCase c = GetParam();
    engine::Engine engine;
    engine::Camera& camera = FittedCamera(engine, c.width, c.height, std::nullopt);  // default width 10

    // Exactly the 32-bit sum in its order: the division, the halving, then the height.
    const float perPixel = 10.0f / static_cast<float>(c.width);
    const float half = perPixel * 0.5f;
    EXPECT_EQ(camera.orthographicSize, half * static_cast<float>(c.height));
    EXPECT_FLOAT_EQ(camera.orthographicSize, c.expected);
    // The visible width is the scene width.
    EXPECT_NEAR(2.0f * camera.orthographicSize * camera.aspect(), 10.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, MatchWidthFit,
                         ::testing::Values(FitCase{1080, 1920, 80.0f / 9.0f}, FitCase{720, 1280, 80.0f / 9.0f},
                                           FitCase{1080, 2340, 65.0f / 6.0f}, FitCase{540, 960, 80.0f / 9.0f}),
                         [](const auto& info) {
                             return test_names::Part(info.param.width) + "x" + test_names::Part(info.param.height);
                         });

struct WideCase {
    const char* name;
    int width, height;
};

class MatchWidthOnWideScreens : public ::testing::TestWithParam<WideCase> {};

// Wider than 9:16 the width can't fit without losing the top and bottom of the field: the
// field's height fits instead, and the same width is seen across the field between the bars.
TEST_P(MatchWidthOnWideScreens, TheWholeFieldShowsAtItsFullHeight) {
    const WideCase c = GetParam();
    engine::Engine engine;
    engine::Camera& camera = FittedCamera(engine, c.width, c.height, 7.0f);

    const float fieldHeight = 7.0f * 16.0f / 9.0f;
    EXPECT_NEAR(2.0f * camera.orthographicSize, fieldHeight, 1e-4f);
    // The screen's top and bottom edges are the field's.
    const engine::Vector3 top = camera.ScreenToWorldPoint({0.5f * c.width, static_cast<float>(c.height), 0.0f});
    const engine::Vector3 bottom = camera.ScreenToWorldPoint({0.5f * c.width, 0.0f, 0.0f});
    EXPECT_NEAR(top.y, 0.5f * fieldHeight, 1e-3f);
    EXPECT_NEAR(bottom.y, -0.5f * fieldHeight, 1e-3f);
    EXPECT_NEAR(2.0f * camera.orthographicSize * camera.aspect(), 7.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, MatchWidthOnWideScreens,
                         ::testing::Values(WideCase{"Landscape1280x720", 1280, 720},
                                           WideCase{"Square1280x1024", 1280, 1024},
                                           WideCase{"Window1100x600", 1100, 600}, WideCase{"Wide2000x900", 2000, 900},
                                           WideCase{"JustWider541x960", 541, 960}),
                         [](const ::testing::TestParamInfo<WideCase>& info) { return std::string(info.param.name); });

TEST(MatchWidth, FollowsTheScreenWhenItChangesSize) {
    engine::Engine engine;
    engine::GameObject& object = engine.scene().CreateObject("Main Camera");
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    MatchWidth& fit = object.AddComponent<MatchWidth>();
    fit.sceneWidth = 7.0f;
    engine.Step();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 7.0f / 540.0f * 0.5f * 960.0f);
    engine.render().SetScreenSize(1080, 2340);
    engine.Step();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 7.0f / 1080.0f * 0.5f * 2340.0f);
}

TEST(MatchWidth, WithoutACameraOnItsObjectItDoesNothing) {
    engine::Engine engine;
    engine::GameObject& elsewhere = engine.scene().CreateObject("Camera");
    engine::Camera& camera = elsewhere.AddComponent<engine::Camera>();
    engine.scene().CreateObject("Fitter").AddComponent<MatchWidth>();
    engine.Step();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5.0f);
}

}  // namespace
}  // namespace game
