// Fast balls in the real field: a puck hit can send a ball off at several times its usual
// speed, covering more than a block's thickness in one physics step. Thrown again and again
// at a thin block, a wall and the puck, none may get through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/balls/Ball.h"
#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/puck/Puck.h"
#include "game/scene/BallContent.h"
#include "game/scene/MainScene.h"
#include "game/scene/PlayfieldContent.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {
namespace {

using namespace engine;

enum class Target { ThinBlock, Wall, Puck };

struct Shot {
    const char* name;
    Target target;
    float speed;  // world units per second: 60 is a hard puck hit
};

class FastBallTest : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        content = BuildMainScene(engine);
        engine.Step();
        ASSERT_NE(GameManager::Instance, nullptr);
    }

    /// The collider the shot is aimed at, and the way the ball flies to it.
    const Collider2D* Aim(Target target, Vector2& direction) {
        switch (target) {
            case Target::ThinBlock: {
                GameObject& bar = engine.scene().Spawn(*content->FindTemplate("Bar Block"), Vector2(0.0f, 1.5f));
                engine.Step();                             // its set-up may turn it a quarter
                bar.GetComponent<Block>()->health = 1e6f;  // it stands however hard it is hit
                const Collider2D* box = bar.GetComponentInChildren<Collider2D>();
                // Across its thin side, from below.
                const Vector2 size = box->bounds().size;
                direction = size.y < size.x ? Vector2(0.0f, 1.0f) : Vector2(1.0f, 0.0f);
                return box;
            }
            case Target::Wall:
                direction = Vector2(1.0f, 0.0f);
                return engine.scene().Find("Right Wall")->GetComponent<Collider2D>();
            case Target::Puck: {
                // A game switches the puck on; its shape at home is the one the ball meets.
                GameManager::Instance->StartGame();
                engine.Step();
                const Puck* puck = engine.scene().FindObjectOfType<Puck>();
                direction = Vector2(0.0f, -1.0f);  // down onto it
                return puck->puckModes.front().collider->GetComponent<Collider2D>();
            }
        }
        return nullptr;
    }

    Engine engine;
    std::unique_ptr<SceneContent> content;
};

TEST_P(FastBallTest, TheBallBouncesOffAndNeverPassesThrough) {
    const Shot& shot = GetParam();
    Vector2 d;
    const Collider2D* target = Aim(shot.target, d);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isActiveAndEnabled());
    // Distances along the flight: the face the ball meets first.
    const Bounds2D box = target->bounds();
    const float centre = Vector2::Dot(box.center, d);
    const float nearFace = centre - Vector2::Dot(box.extents(), Vector2(std::abs(d.x), std::abs(d.y)));
    // Started less than one step's flight away, so a step that only looked at where the ball
    // ends would find it already beyond a thin target.
    const Vector2 start = box.center + d * (nearFace - centre - BallDef{}.radius - 0.6f);
    Ball& ball = *engine.scene().Spawn(*content->FindTemplate("Ball"), start).GetComponent<Ball>();
    ball.rb->SetGravityScale(0.0f);
    ball.rb->SetDrag(0.0f);

    float furthest = -1e9f;
    int bounces = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Thrown at it again every frame, before the ball's own speed limit calms it.
        ball.rb->SetVelocity(d * shot.speed);
        engine.Step();
        furthest = std::max(furthest, Vector2::Dot(ball.transform().position().xy(), d));
        if (Vector2::Dot(ball.rb->velocity(), d) < 0.0f) ++bounces;
    }
    // A step that found the hit carries the ball back out in the time it had left.
    EXPECT_GT(bounces, 20) << "the ball kept hitting the target";
    EXPECT_LT(furthest, nearFace) << "the ball's centre got past the face it hit";
}

INSTANTIATE_TEST_SUITE_P(Shots, FastBallTest,
                         ::testing::Values(Shot{"ThinBlockAt30", Target::ThinBlock, 30.0f},
                                           Shot{"ThinBlockAt90", Target::ThinBlock, 90.0f},
                                           Shot{"WallAt60", Target::Wall, 60.0f}, Shot{"WallAt90", Target::Wall, 90.0f},
                                           Shot{"PuckAt60", Target::Puck, 60.0f},
                                           Shot{"PuckAt90", Target::Puck, 90.0f}),
                         [](const ::testing::TestParamInfo<Shot>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
