#include "app/Autoplay.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/flow/GameManager.h"
#include "game/scene/MainScene.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace app {
namespace {

using namespace engine;

class AutoplayTest : public ::testing::Test {
protected:
    AutoplayTest() : content(game::BuildMainScene(engine)), bot(engine) {}

    /// One frame as the app runs it: the bot decides, then the frame.
    void Frame() {
        const bool playing = game::GameManager::Instance && !game::GameManager::Instance->gameEnded;
        bot.BeforeFrame();
        engine.Step();
        // During play every finger the bot puts down lies in the steering half of the field
        // (between games it taps the menus' controls, anywhere on the screen).
        if (!playing) return;
        for (const engine::Touch& touch : engine.input().touches()) {
            const Vector3 world =
                engine.render().mainCamera()->ScreenToWorldPoint(Vector3(touch.position.x, touch.position.y, 0.0f));
            ASSERT_LT(world.y, 0.0f);
        }
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !HasFatalFailure(); ++i) Frame();
    }

    Engine engine;
    std::unique_ptr<game::SceneContent> content;
    Autoplay bot;
};

TEST_F(AutoplayTest, StartsAGameKeepsTheBallAliveAndBreaksBlocks) {
    Run(60.0f);
    game::GameManager& gm = *game::GameManager::Instance;
    EXPECT_EQ(bot.gamesStarted(), 1) << gm.endCause;
    EXPECT_FALSE(gm.gameEnded);
    EXPECT_LE(gm.ballsLostThisGame, 1) << "a minute of play should cost a life at most";
    EXPECT_GE(gm.blocksBrokenThisGame, 3);
    EXPECT_GT(gm.score, 0);
}

TEST_F(AutoplayTest, StartsANewGameWhenOneEnds) {
    Run(5.0f);
    game::GameManager& gm = *game::GameManager::Instance;
    ASSERT_FALSE(gm.gameEnded);
    gm.EndGame();
    Run(0.5f);
    EXPECT_TRUE(gm.gameEnded) << "the end plays out first";
    EXPECT_EQ(engine.input().touchCount(), 0) << "the finger is off the screen between games";
    Run(2.0f);
    EXPECT_FALSE(gm.gameEnded);
    EXPECT_EQ(bot.gamesStarted(), 2);
}

/// What a short autoplayed run comes to, on a fresh engine of its own.
struct RunResult {
    int score;
    int broken;
    Vector2 ball;
    bool operator==(const RunResult&) const = default;
};
RunResult PlayFor(uint64_t seed, float seconds) {
    EngineConfig config;
    config.seed = seed;
    Engine engine(config);
    const std::unique_ptr<game::SceneContent> content = game::BuildMainScene(engine);
    Autoplay bot(engine);
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
        bot.BeforeFrame();
        engine.Step();
    }
    const game::GameManager& gm = *game::GameManager::Instance;
    const engine::GameObject* ball = engine.scene().FindWithTag("Ball");
    return {gm.score, gm.blocksBrokenThisGame, ball ? ball->transform().position().xy() : Vector2()};
}

TEST(AutoplayRunTest, TheSameSeedPlaysTheSameGame) {
    const RunResult first = PlayFor(7, 30.0f);
    const RunResult second = PlayFor(7, 30.0f);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace app
