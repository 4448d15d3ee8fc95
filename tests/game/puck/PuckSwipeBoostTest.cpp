// The real puck of the main scene, driven by a scripted finger into a ball falling onto it:
// how hard the finger swings decides the boost the ball gets. A gentle touch stays in the
// gentlest mode; a hard upward swipe reaches one of the two strongest, wherever along its way
// the puck meets the ball (a fast puck must not pass through the ball between two steps).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "game/balls/Ball.h"
#include "game/flow/GameManager.h"
#include "game/scene/MainScene.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace game::testing {
namespace {

using namespace engine;

constexpr float kPuckLow = -5.5f;   // where the finger holds the puck before the swing
constexpr float kPuckHigh = -2.2f;  // the highest the puck may go
constexpr float kBallFall = 6.0f;   // the ball's speed as it comes down, units per second

struct SwipeCase {
    std::string name;
    float fingerSpeed;  // units per second the finger travels up the screen
    int lowestMode;
    int highestMode;
};
void PrintTo(const SwipeCase& swipe, std::ostream* os) { *os << swipe.name; }

/// The main scene, a Classic game in it and the finger; one per swing, so each starts afresh.
class SwipeRig {
public:
    SwipeRig() : content(BuildMainScene(engine)) {}

    void Finger(Vector2 world) {
        const Vector3 s = engine.render().mainCamera()->WorldToScreenPoint(Vector3(world.x, world.y, 0.0f));
        engine.input().SetScriptedTouch(Vector2(s.x, s.y));
    }

    /// Starts a Classic game and waits for its first ball, the finger holding the puck low.
    Ball* FirstBall() {
        engine.Step();
        engine.scene().FindObjectOfType<MainMenu>()->Play();
        for (int frame = 0; frame < 180; ++frame) {
            Finger({0.0f, kPuckLow});
            engine.Step();
            const auto balls = engine.scene().FindObjectsOfType<Ball>();
            if (!balls.empty()) return balls.front();
        }
        return nullptr;
    }

    /// The boost mode of the first puck hit after the ball is dropped above the puck and the
    /// finger starts up once the ball is `gap` above the puck; 0 if the puck never hit it.
    int ModeOfSwing(float gap, float fingerSpeed) {
        Ref<Ball> ball(FirstBall());
        if (!ball) return -1;
        ball->transform().SetPosition(Vector2{0.0f, kPuckLow + 2.5f});
        ball->rb->SetVelocity({0.0f, -kBallFall});
        const auto& hits = GameManager::Instance->puckHitsByModeThisGame;
        float finger = kPuckLow;
        bool swinging = false;
        for (int frame = 0; frame < 120 && ball; ++frame) {
            swinging = swinging || ball->rb->position().y < kPuckLow + gap;
            if (swinging) finger = std::min(kPuckHigh, finger + fingerSpeed / 60.0f);
            Finger({0.0f, finger});
            engine.Step();
            for (int k = 0; k < 5; ++k)
                if (hits[static_cast<size_t>(k)] > 0) return k + 1;
        }
        return 0;
    }

private:
    Engine engine;
    std::unique_ptr<SceneContent> content;
};

class PuckSwipeBoostTest : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(PuckSwipeBoostTest, ModeFollowsHowHardThePuckSwings) {
    const SwipeCase& swipe = GetParam();
    for (float gap : {0.8f, 1.2f, 1.6f, 2.0f, 2.4f}) {
        SCOPED_TRACE("swing starts with the ball " + std::to_string(gap) + " above the puck");
        const int mode = SwipeRig().ModeOfSwing(gap, swipe.fingerSpeed);
        EXPECT_GE(mode, swipe.lowestMode) << (mode == 0 ? "the puck never hit the ball" : "too weak a boost");
        EXPECT_LE(mode, swipe.highestMode);
    }
}

INSTANTIATE_TEST_SUITE_P(Swipes, PuckSwipeBoostTest,
                         ::testing::Values(SwipeCase{"GentleTouch", 5.0f, 1, 1}, SwipeCase{"HardSwipe", 60.0f, 4, 5},
                                           SwipeCase{"FingerJumpsToTheTop", 1000.0f, 4, 5}),
                         [](const ::testing::TestParamInfo<SwipeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game::testing
