// A whole Classic game in the real scene, played by a scripted finger: the launch, a puck hit,
// a cleared stage and the barrier that takes the game to the next level, three lives lost, and
// the end.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/Autoplay.h"
#include "game/balls/Ball.h"
#include "game/blocks/Barrier.h"
#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/flow/HealthDisplay.h"
#include "game/persistence/SaveManager.h"
#include "game/puck/Puck.h"
#include "game/scene/MainScene.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace game::testing {
namespace {

using namespace engine;

class ScriptedClassicGameTest : public ::testing::Test {
protected:
    ScriptedClassicGameTest() : content(BuildMainScene(engine)) {}

    GameManager& Controller() { return *GameManager::Instance; }
    Ball* FirstBall() {
        const auto balls = engine.scene().FindObjectsOfType<Ball>();
        return balls.empty() ? nullptr : balls.front();
    }
    /// The finger on the screen over a world point, or off it.
    void Finger(std::optional<Vector2> world) {
        if (!world) {
            engine.input().SetScriptedTouch(std::nullopt);
            return;
        }
        const Vector3 s = engine.render().mainCamera()->WorldToScreenPoint(Vector3(world->x, world->y, 0.0f));
        engine.input().SetScriptedTouch(Vector2(s.x, s.y));
    }
    /// Steps frames, letting `finger` place the finger before each, until `done` or `seconds` pass.
    bool PlayUntil(const std::function<bool()>& done, float seconds,
                   const std::function<std::optional<Vector2>()>& finger = {}) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            if (finger) Finger(finger());
            engine.Step();
        }
        return done();
    }
    /// The same with the autoplay bot's finger: it keeps the ball in play and aims it.
    bool BotPlaysUntil(const std::function<bool()>& done, float seconds) {
        app::Autoplay bot(engine);
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            bot.BeforeFrame();
            engine.Step();
        }
        return done();
    }
    /// Keeps the puck under the ball, a little below its height.
    std::optional<Vector2> UnderTheBall() {
        const Ball* ball = FirstBall();
        if (!ball) return Vector2(0.0f, -4.3f);
        return Vector2(ball->rb->position().x, -4.3f);
    }
    /// Keeps the puck as far from the ball as the field allows.
    std::optional<Vector2> AwayFromTheBall() {
        const Ball* ball = FirstBall();
        const float x = ball && ball->rb->position().x > 0.0f ? -2.7f : 2.7f;
        return Vector2(x, -5.5f);
    }

    Engine engine;
    std::unique_ptr<SceneContent> content;
};

TEST_F(ScriptedClassicGameTest, LaunchHitClearedStageNextLevelThreeLivesLostAndTheEnd) {
    engine.Step();
    GameManager& gm = Controller();
    ASSERT_TRUE(gm.gameEnded);
    ASSERT_TRUE(gm.classicMode);
    // Play, as the player presses it: the menus go, the game starts.
    MainMenu* menu = engine.scene().FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->Play();
    ASSERT_FALSE(gm.gameEnded);
    ASSERT_EQ(gm.health, 3);
    ASSERT_GT(engine.scene().CountWithTag("Block"), 0) << "the first stage is laid out";

    // The launch: one ball about a second later, flying up and inward.
    ASSERT_TRUE(PlayUntil([&] { return FirstBall() != nullptr; }, 1.5f));
    EXPECT_GT(engine.time.time(), 1.0f);
    EXPECT_GT(FirstBall()->rb->velocity().y, 0.0f);
    EXPECT_TRUE(gm.IsInvoking("CheckForBalls"));

    // A hit: the puck meets the ball and boosts it.
    ASSERT_TRUE(PlayUntil([&] { return FirstBall() && FirstBall()->boosted(); }, 15.0f, [&] { return UnderTheBall(); }))
        << "the puck never met the ball";

    // A cleared stage: every block gives way; within half a second the barrier turns weak, and the
    // ball, kept in play and sent up, breaks it.
    for (Block* block : engine.scene().FindObjectsOfType<Block>()) block->TakeDamage(1000);
    engine.Step();
    const int level = gm.currentLevel;
    ASSERT_TRUE(PlayUntil([&] { return gm.barrier->weak(); }, 0.6f, [&] { return UnderTheBall(); }));
    ASSERT_TRUE(BotPlaysUntil([&] { return gm.currentLevel == level + 1; }, 60.0f))
        << "no ball reached the weak barrier";

    // The next level: a new stage, the barrier whole again, a new ball on its way; no life lost.
    EXPECT_FALSE(gm.barrier->weak());
    EXPECT_GT(engine.scene().CountWithTag("Block"), 0);
    EXPECT_EQ(gm.health, 3);
    ASSERT_TRUE(PlayUntil([&] { return FirstBall() != nullptr; }, 2.0f));

    // Three lives lost: the puck keeps out of the way, one node breaks each time.
    const HealthDisplay& display = *gm.healthDisplay;
    for (int expected : {2, 1, 0}) {
        ASSERT_TRUE(PlayUntil([&] { return gm.health == expected; }, 60.0f, [&] { return AwayFromTheBall(); }))
            << "health stayed at " << gm.health;
        EXPECT_EQ(display.shownCount(), expected);
        EXPECT_FALSE(gm.gameEnded);
        ASSERT_TRUE(PlayUntil([&] { return FirstBall() != nullptr; }, 2.0f)) << "a launcher fires again";
    }

    // The end: the last ball lost with no health left.
    ASSERT_TRUE(PlayUntil([&] { return gm.gameEnded; }, 60.0f, [&] { return AwayFromTheBall(); }));
    EXPECT_EQ(gm.endCause, "balls");
    EXPECT_EQ(gm.ballsLostThisGame, 4);
    EXPECT_GE(gm.currentLevel, level + 1);
    const Puck* puck = engine.scene().FindObjectOfType<Puck>();
    ASSERT_NE(puck, nullptr);
    EXPECT_FALSE(puck->inPlay()) << "every game end destroys the puck";
    EXPECT_EQ(SaveManager::Instance->state.classicHighScore, gm.score);
    Finger(std::nullopt);
    engine.Step();
    EXPECT_FALSE(gm.barrier->weak());
    EXPECT_EQ(engine.scene().CountWithTag("Block"), 0) << "the field is cleared";
}

}  // namespace
}  // namespace game::testing
