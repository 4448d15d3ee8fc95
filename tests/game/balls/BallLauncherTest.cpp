/*
 * Checks the path from an aim to a ball in play. Aim picks an angle between the limits, the hinge
 * turns toward it over the following frames, and about a second later a ball leaves the fire point
 * along the barrel, together with the fire effect and the start of the controller's lost-ball
 * check. An aim made while a shot is waiting or a ball is in play gives no second ball, and ending
 * the game drops a waiting shot. The tests advance time with Run or single steps and count balls
 * and effects.
 */
#include "game/balls/BallLauncher.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/balls/Ball.h"
#include "game/scene/BallContent.h"
#include "tests/game/puck/PlayfieldFixture.h"

namespace game::testing {
namespace {

class BallLauncherTest : public PlayfieldTest {
protected:
    void BuildLauncher(float minAngle, float maxAngle, float minForce, float maxForce, float startAngle = -30.0f) {
        Build([&](GameManager& gm) {
            const BallLooks looks = BuildBallLooks(content);
            gm.ballSprites = looks.sprites;
            gm.ballTrailWidths = looks.trailWidths;
            gm.ballTrailMaterials = looks.trailMaterials;

            Scene& scene = engine.scene();
            GameObject& root = scene.CreateObject("Launcher");
            root.transform().SetPosition(Vector2(-2.5f, -2.0f));
            hinge = &scene.CreateObject("Hinge", &root.transform());
            GameObject& point = scene.CreateObject("Fire Point", &hinge->transform());
            // The fire point hangs half a unit up the hinge, so turning the hinge swings it round
            // as well.
            point.transform().SetLocalPosition(Vector2(0.0f, 0.5f));
            launcher = &root.AddComponent<BallLauncher>();
            launcher->startingZRotation = startAngle;
            launcher->minRotation = minAngle;
            launcher->maxRotation = maxAngle;
            launcher->minFireForce = minForce;
            launcher->maxFireForce = maxForce;
            launcher->fireEffect = &CountingEffect("Fire Effect", fired);
            launcher->barrelHinge = hinge;
            launcher->firePoint = &point;
            launcher->ball = &BuildBallTemplate(content);
            gm.ballLaunchers = {launcher};
        });
    }
    int Balls() { return static_cast<int>(engine.scene().FindObjectsOfType<Ball>().size()); }
    float HingeAngle() const { return hinge->transform().rotation().angle(); }

    BallLauncher* launcher = nullptr;
    GameObject* hinge = nullptr;
    SpawnLog fired;
};

TEST_F(BallLauncherTest, TheBarrelEasesFromItsSceneTurnTowardItsStartingAngle) {
    BuildLauncher(-40.0f, -40.0f, 4.0f, 4.0f, -60.0f);
    // One frame has run: a fifth of the way, not a snap.
    const float first = HingeAngle();
    // A fifth of the way to -60 is -12, which lies inside this band; a snap would read -60.
    EXPECT_LT(first, -5.0f);
    EXPECT_GT(first, -20.0f);
    float previous = first;
    for (int frame = 0; frame < 30; ++frame) {
        engine.Step();
        EXPECT_LE(HingeAngle(), previous + 1e-4f) << "frame " << frame;
        previous = HingeAngle();
    }
    // If a fifth of the gap closes per frame, 31 frames leave 60 × 0.8^31, about 0.06 of a degree.
    EXPECT_NEAR(HingeAngle(), -60.0f, 0.1f);
}

TEST_F(BallLauncherTest, AFixedRangeAimsAtThatAngleAndFiresAlongTheBarrelAtThatStrength) {
    BuildLauncher(-40.0f, -40.0f, 4.0f, 4.0f);
    launcher->Aim();
    EXPECT_FLOAT_EQ(launcher->aimAngle(), -40.0f);
    EXPECT_EQ(Balls(), 0);
    Run(0.9f);
    EXPECT_EQ(Balls(), 0) << "the shot waits a second";
    // Stops at the frame in which the ball appears, so the velocity read below is the launch
    // velocity.
    for (int frame = 0; frame < 10 && Balls() == 0; ++frame) engine.Step();
    ASSERT_EQ(Balls(), 1);
    EXPECT_EQ(fired.count(), 1);
    EXPECT_TRUE(controller->IsInvoking("CheckForBalls")) << "the lost-ball watch starts with the shot";

    // In the frame of the shot, before any physics step: after a second of easing the barrel
    // points almost exactly along the aim.
    const Ball& ball = *engine.scene().FindObjectOfType<Ball>();
    const Vector2 v = ball.rb->velocity();
    EXPECT_NEAR(v.magnitude(), 4.0f, 1e-3f);
    // Swapping the arguments and negating x measures from straight up, counterclockwise positive,
    // as the hinge does: at -40 degrees v is about (2.57, 3.06).
    const float heading = std::atan2(-v.x, v.y) * Mathf::Rad2Deg;
    EXPECT_NEAR(heading, -40.0f, 0.1f) << "up and to the right";
    EXPECT_NEAR(ball.transform().position().x, launcher->firePoint->transform().position().x, 1e-4f);
}

TEST_F(BallLauncherTest, TwoQuickAimsPutExactlyOneBallIntoPlay) {
    BuildLauncher(-60.0f, -20.0f, 3.0f, 4.0f);
    launcher->Aim();
    Run(0.5f);
    launcher->Aim();
    // Two seconds more cover a second counted from either aim, so a second shot would have shown
    // itself by now.
    Run(2.0f);
    EXPECT_EQ(Balls(), 1);
    EXPECT_EQ(fired.count(), 1);
}

TEST_F(BallLauncherTest, AnAimWhileABallIsInPlayTurnsTheBarrelAndFiresNothing) {
    BuildLauncher(-60.0f, -20.0f, 3.0f, 4.0f);
    launcher->Aim();
    Run(1.1f);
    ASSERT_EQ(Balls(), 1);

    // Equal limits leave one possible angle, so the hinge can be checked against it.
    launcher->minRotation = launcher->maxRotation = -25.0f;
    launcher->Aim();
    Run(1.5f);
    EXPECT_EQ(Balls(), 1);
    EXPECT_EQ(fired.count(), 1);
    EXPECT_NEAR(HingeAngle(), -25.0f, 0.5f);
}

TEST_F(BallLauncherTest, AimsStayWithinTheirLimits) {
    BuildLauncher(-55.0f, -20.0f, 3.0f, 4.0f);
    for (int i = 0; i < 100; ++i) {
        launcher->Aim();
        EXPECT_GE(launcher->aimAngle(), -55.0f - 1e-3f);
        EXPECT_LE(launcher->aimAngle(), -20.0f + 1e-3f);
    }
}

// Seconds from the end of a Classic game, with its shot still waiting, to the next start.
class BallLauncherAfterEndTest : public BallLauncherTest, public ::testing::WithParamInterface<float> {};

TEST_P(BallLauncherAfterEndTest, AShotWaitingAtTheEndDiesWithTheGame) {
    BuildLauncher(-60.0f, -20.0f, 3.0f, 4.0f);
    controller->StartGame();  // the first stage ends in an aim
    Run(0.5f);
    controller->EndGame();
    const float between = GetParam();
    // The old shot is due half a second after the end. A 0.2 s gap is over in 12 frames, so that
    // moment falls 0.3 s into the next game, where the 0.9 s check would catch it; with the 2 s
    // gap it falls inside this loop.
    for (int frame = 0; frame < static_cast<int>(between * 60.0f); ++frame) {
        engine.Step();
        ASSERT_EQ(Balls(), 0) << "no ball flies about between games, frame " << frame;
        ASSERT_FALSE(controller->IsInvoking("CheckForBalls")) << "frame " << frame;
    }

    // The next game's first ball comes from its own aim, a second in, and costs nothing.
    controller->StartGame();
    Run(0.9f);
    EXPECT_EQ(Balls(), 0) << "only the new game's shot, after its second";
    Run(0.3f);
    EXPECT_EQ(Balls(), 1);
    // One effect over both games shows that the first game's shot did not fire late.
    EXPECT_EQ(fired.count(), 1);
    EXPECT_EQ(controller->health, 3);
    EXPECT_EQ(controller->ballsLostThisGame, 0);
}

INSTANTIATE_TEST_SUITE_P(Gaps, BallLauncherAfterEndTest, ::testing::Values(0.2f, 2.0f),
                         [](const auto& info) { return info.param < 1.0f ? "WithinTheShotsSecond" : "Later"; });

}  // namespace
}  // namespace game::testing
