#include "game/ui/MatchWidth.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "tests/CaseName.h"

namespace game {
namespace {

struct FitCase {
    int width, height;
    float expected;
};

class MatchWidthFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(MatchWidthFit, CameraSizeShowsTheSceneWidthAcrossTheScreen) {
    const FitCase c = GetParam();
    engine::Engine engine;
    engine.render().SetScreenSize(c.width, c.height);
    engine::GameObject& object = engine.scene().CreateObject("Main Camera");
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    object.AddComponent<MatchWidth>();  // default width 10
    engine.Step();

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
