#include "app/Autoplay.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/Names.h"
#include "game/balls/Ball.h"
#include "game/flow/GameManager.h"
#include "game/scene/MainScene.h"
#include "platform/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace app {
namespace {

using namespace engine;

class AutoplayTest : public ::testing::Test {
protected:
    explicit AutoplayTest(AutoplayStyle style = AutoplayStyle::Skilled)
        : content(game::BuildMainScene(engine)), bot(engine, style, 3) {}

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
            ++fingerFrames;
        }
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !HasFatalFailure(); ++i) Frame();
    }

    Engine engine;
    std::unique_ptr<game::SceneContent> content;
    Autoplay bot;
    int fingerFrames = 0;  // frames of play with the finger down
};

class BeginnerAutoplayTest : public AutoplayTest {
protected:
    BeginnerAutoplayTest() : AutoplayTest(AutoplayStyle::Beginner) {}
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

// The bot's forecast of a ball's fall follows the ball's own body: it agrees with the flight the
// physics gives, and when the scene's drag or gravity scale changes, the forecast changes with it.
TEST_F(AutoplayTest, ForecastsAFallWithTheBallsOwnDragAndGravity) {
    const engine::Template* ballTemplate = content->FindTemplate(game::prefabs::kBall);
    ASSERT_NE(ballTemplate, nullptr);
    constexpr float kLine = 0.0f;
    constexpr float kFrame = 1.0f / 60.0f;
    const struct {
        const char* name;
        float drag;          // < 0: as the template sets it
        float gravityScale;  // < 0: as the template sets it
    } cases[] = {{"as built", -1.0f, -1.0f}, {"more drag", 2.5f, -1.0f}, {"heavier", -1.0f, 1.2f}};
    std::vector<float> forecastTimes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = engine.scene().Spawn(*ballTemplate, Vector3(0.0f, 2.0f, 0.0f));
        game::Ball& ball = *object.GetComponent<game::Ball>();
        engine::Rigidbody2D& body = *ball.rb;
        if (c.drag >= 0.0f) body.SetDrag(c.drag);
        if (c.gravityScale >= 0.0f) body.SetGravityScale(c.gravityScale);
        body.SetVelocity(Vector2(0.8f, 1.5f));

        const Autoplay::Crossing forecast = bot.ForecastBall(ball, kLine);
        ASSERT_TRUE(forecast.found);
        forecastTimes.push_back(forecast.time);

        // The flight itself, frame by frame, until the ball comes down through the line.
        float flown = 0.0f;
        while (!(body.position().y <= kLine && body.velocity().y < 0.0f) && flown < 5.0f) {
            engine.Step();
            flown += kFrame;
        }
        EXPECT_NEAR(forecast.time, flown, 2.5f * kFrame);
        EXPECT_NEAR(forecast.position.x, body.position().x, 0.05f);
        engine.scene().Destroy(object);
        engine.Step();
    }
    EXPECT_GT(forecastTimes[1], forecastTimes[0] + 0.1f) << "more drag comes down later";
    EXPECT_LT(forecastTimes[2], forecastTimes[0] - 0.1f) << "more gravity comes down sooner";
}

/// What a short autoplayed run comes to, on a fresh engine of its own.
struct RunResult {
    int score;
    int broken;
    Vector2 ball;
    bool operator==(const RunResult&) const = default;
};
RunResult PlayFor(uint64_t seed, float seconds, AutoplayStyle style = AutoplayStyle::Skilled) {
    EngineConfig config;
    config.seed = seed;
    Engine engine(config);
    const std::unique_ptr<game::SceneContent> content = game::BuildMainScene(engine);
    Autoplay bot(engine, style, seed);
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
        bot.BeforeFrame();
        engine.Step();
    }
    const game::GameManager& gm = *game::GameManager::Instance;
    const engine::GameObject* ball = engine.scene().FindWithTag("Ball");
    return {gm.score, gm.blocksBrokenThisGame, ball ? ball->transform().position().xy() : Vector2()};
}

TEST(AutoplayRunTest, TheSameSeedPlaysTheSameGame) {
    for (const AutoplayStyle style : {AutoplayStyle::Skilled, AutoplayStyle::Beginner}) {
        SCOPED_TRACE(style == AutoplayStyle::Skilled ? "skilled" : "beginner");
        const RunResult first = PlayFor(7, 30.0f, style);
        const RunResult second = PlayFor(7, 30.0f, style);
        EXPECT_EQ(first, second);
    }
}

TEST_F(BeginnerAutoplayTest, PlaysThroughTouchesAndDrawsNothingFromTheGame) {
    Run(40.0f);
    const game::GameManager& gm = *game::GameManager::Instance;
    EXPECT_EQ(bot.gamesStarted(), 1);
    EXPECT_GT(fingerFrames, 30 * 60);
    int hits = 0;
    for (int count : gm.puckHitsByModeThisGame) hits += count;
    EXPECT_GE(hits, 5) << "it keeps the ball up";
    EXPECT_GE(gm.blocksBrokenThisGame, 1);

    // Its slips are its own: a second of its looking and deciding, with balls falling, leaves
    // the game's generator where it was.
    const engine::Random before = engine.random;
    for (int i = 0; i < 60; ++i) bot.BeforeFrame();
    engine::Random after = engine.random;
    engine::Random expected = before;
    EXPECT_EQ(after.NextU32(), expected.NextU32());
}

}  // namespace
}  // namespace app
