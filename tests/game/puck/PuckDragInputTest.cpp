/*
 * Drives the puck's touch steering and its timed gun through scripted touches and whole frames,
 * then reads back the body, the bullet log and the timer. The fixture builds a puck from a root
 * body with child objects for collider, gun sprite and muzzle, and switches the input on last.
 * Touches are given as world points and turned into pixels by the scene's camera, so the puck must
 * be built before a finger is placed. A scripted touch stays down across frames until another
 * replaces it or it is lifted, which several tests rely on.
 */
#include "game/puck/PuckDragInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/puck/Puck.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/game/puck/PlayfieldFixture.h"

namespace game::testing {
namespace {

// The lowest and highest y the puck may be steered to; its home height of -3.5 lies between them.
constexpr float kMinY = -5.5f;
constexpr float kMaxY = -2.0f;

class PuckDragInputTest : public PlayfieldTest {
protected:
    void BuildPuck() {
        Build([&](GameManager&) {
            MakeCamera();
            Scene& scene = engine.scene();
            GameObject& root = scene.CreateObject("Puck");
            root.transform().SetPosition(PuckDragInput::kHome);
            body = &root.AddComponent<Rigidbody2D>();
            // The puck starts kinematic, the state it also returns to when no finger steers it, so
            // that contacts cannot push it.
            body->SetKinematic(true);
            body->SetGravityScale(0.0f);
            body->SetMass(10.0f);
            body->SetFreezeRotation(true);
            // The collider and its tag sit on a child, while the body that moves them is on the
            // root.
            GameObject& shape = scene.CreateObject("Shape", &root.transform());
            shape.SetTag("Puck");
            shape.AddComponent<BoxCollider2D>().SetSize(Vector2(1.2f, 0.3f));
            GameObject& sight = scene.CreateObject("Sight", &root.transform());
            gunSprite = &sight.AddComponent<SpriteRenderer>();
            // Starts hidden, so a visible sprite later proves that a pickup turned it on.
            gunSprite->SetEnabled(false);
            GameObject& muzzle = scene.CreateObject("Muzzle", &root.transform());
            muzzle.transform().SetLocalPosition(Vector2(0.0f, 0.4f));

            root.AddComponent<Puck>();
            input = &root.AddComponent<PuckDragInput>();
            input->rb = body;
            input->minYHeight = kMinY;
            input->maxYHeight = kMaxY;
            input->gunPointSprite = gunSprite;
            input->gunFirePoint = &muzzle;
            input->gunPowerupTime = 2.0f;
            input->bullet = &CountingEffect("Bullet", bullets);
            input->bulletFireEffect = &CountingEffect("Muzzle Flash", flashes);
        });
        // Until this is set, touches do not move the puck and the gun's time does not run down.
        input->gaming = true;
    }
    Vector2 PuckAt() const { return body->position(); }
    void Finger(Vector2 world) { engine.input().SetScriptedTouch(Screen(world)); }

    Rigidbody2D* body = nullptr;
    PuckDragInput* input = nullptr;
    SpriteRenderer* gunSprite = nullptr;
    // The effect templates hold references to these logs, so they are members that outlast the
    // building call.
    SpawnLog bullets;
    SpawnLog flashes;
};

TEST_F(PuckDragInputTest, WithoutATouchThePuckIsStillAndABallCannotPushIt) {
    BuildPuck();
    GameObject& ball = engine.scene().CreateObject("Ball");
    // The ball's lower edge starts at -2.65 and the puck's top face is at -3.35. At 8 units per
    // second the 0.7 gap closes in about 0.09 s, so the one-second run includes the bounce.
    ball.transform().SetPosition(Vector2(0.0f, -2.5f));
    Rigidbody2D& ballBody = ball.AddComponent<Rigidbody2D>();
    ballBody.SetGravityScale(0.0f);
    auto& shape = ball.AddComponent<CircleCollider2D>();
    shape.SetRadius(0.15f);
    shape.SetMaterial(PhysicsMaterial2D{0.0f, 1.0f});
    ballBody.SetVelocity(Vector2(0.0f, -8.0f));

    Run(1.0f);

    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), Vector2(0.0f, 0.0f));
    EXPECT_NEAR(PuckAt().x, 0.0f, 1e-4f);
    EXPECT_NEAR(PuckAt().y, -3.5f, 1e-4f);
    EXPECT_GT(ballBody.velocity().y, 0.0f) << "the ball bounced off";
}

TEST_F(PuckDragInputTest, TheTargetIsClampedToTheTwoHeightsAndXFollowsTheFinger) {
    struct Case {
        Vector2 finger;
        Vector2 expected;
    };
    BuildPuck();
    // A finger at -6 is raised to -5.5, one at -1 is lowered to -2, and one at -3 is kept; x
    // passes through unlimited. All three lie below the middle line, so each one steers. The puck
    // is not rebuilt between cases, so each chase starts where the last one ended.
    for (const Case& c : {Case{{1.5f, -6.0f}, {1.5f, kMinY}}, Case{{-2.0f, -1.0f}, {-2.0f, kMaxY}},
                          Case{{0.5f, -3.0f}, {0.5f, -3.0f}}}) {
        Finger(c.finger);
        Run(0.5f);
        EXPECT_NEAR(input->dragTarget().x, c.expected.x, 0.02f);
        EXPECT_FLOAT_EQ(input->dragTarget().y, c.expected.y);
        EXPECT_NEAR(PuckAt().x, c.expected.x, 0.05f);
        EXPECT_NEAR(PuckAt().y, c.expected.y, 0.05f);
        EXPECT_FALSE(body->isKinematic()) << "a steering finger frees the puck";
    }
}

TEST_F(PuckDragInputTest, AFingerAtOrAboveTheMiddleStopsThePuck) {
    BuildPuck();
    Finger({2.0f, -3.0f});
    engine.Step();
    engine.Step();
    // The puck has to be moving first, or the zero velocity checked below would prove nothing.
    ASSERT_GT(body->velocity().magnitude(), 1.0f);

    Finger({2.0f, 0.0f});  // exactly the middle line counts as above it
    engine.Step();
    EXPECT_EQ(body->velocity(), Vector2(0.0f, 0.0f));
    EXPECT_TRUE(body->isKinematic());
    const Vector2 stoppedAt = PuckAt();
    Run(0.3f);
    EXPECT_NEAR(PuckAt().x, stoppedAt.x, 1e-4f);

    Finger({2.0f, -3.0f});  // back down: the pursuit resumes
    Run(0.5f);
    EXPECT_NEAR(PuckAt().x, 2.0f, 0.05f);
}

TEST_F(PuckDragInputTest, OnlyTheFirstFingerSteers) {
    BuildPuck();
    // The fingers are far apart, so steering by the second one, or by a mix of both, would miss x
    // = -1.5 clearly.
    engine.input().PushScriptedTouches({{0, Screen({-1.5f, -3.0f})}, {1, Screen({2.5f, -4.5f})}});
    Run(0.5f);
    EXPECT_NEAR(PuckAt().x, -1.5f, 0.05f);
    EXPECT_NEAR(PuckAt().y, -3.0f, 0.05f);

    // The first finger moves up out of the steering half: the second one still counts for nothing.
    engine.input().PushScriptedTouches({{0, Screen({-1.5f, 2.0f})}, {1, Screen({2.5f, -4.5f})}});
    Run(0.3f);
    EXPECT_NEAR(PuckAt().x, -1.5f, 0.05f);
    EXPECT_TRUE(body->isKinematic());
}

TEST_F(PuckDragInputTest, WhenTheFingerLiftsThePuckStopsWhereItIs) {
    BuildPuck();
    Finger({3.0f, -3.5f});
    engine.Step();
    engine.Step();
    ASSERT_GT(body->velocity().x, 1.0f);

    engine.input().SetScriptedTouch(std::nullopt);
    engine.Step();  // the touch reads Ended this frame
    EXPECT_EQ(body->velocity(), Vector2(0.0f, 0.0f));
    EXPECT_TRUE(body->isKinematic());
    const float stoppedAt = PuckAt().x;
    // Short of the finger's x of 3, so it was the lift that stopped the puck and not its arrival.
    EXPECT_LT(stoppedAt, 3.0f);
    Run(0.5f);
    EXPECT_NEAR(PuckAt().x, stoppedAt, 1e-4f);
}

TEST_F(PuckDragInputTest, BetweenGamesTouchesAndTheGunTimerDoNothing) {
    BuildPuck();
    input->gaming = false;
    input->PuckGunPowerup();
    Finger({2.0f, -3.0f});
    Run(0.5f);
    EXPECT_NEAR(PuckAt().x, 0.0f, 1e-4f);
    // The pickup still loads the full 2 s, and half a second of frames takes nothing off it while
    // gaming is false.
    EXPECT_FLOAT_EQ(input->gunTimeLeft(), 2.0f);
}

TEST_F(PuckDragInputTest, TwoGunPickupsFireTwiceAsOftenUntilOneCancelStopsBoth) {
    BuildPuck();
    input->PuckGunPowerup();
    EXPECT_TRUE(gunSprite->enabled());
    Run(1.0f);
    const int single = bullets.count();
    EXPECT_GE(single, 3);
    EXPECT_LE(single, 4);

    // One second of the first pickup is left here. The new one sets the time back to 2 s rather
    // than adding to it; an added time would keep the gun on past the final check below.
    input->PuckGunPowerup();  // the gun now lasts 2 s from here, with two firing calls
    Run(1.0f);
    const int doubled = bullets.count() - single;
    // Twice the single rate of 3 to 4 shots per second, counted without the shots of the first
    // second.
    EXPECT_GE(doubled, 6);
    EXPECT_LE(doubled, 8);
    EXPECT_EQ(flashes.count(), bullets.count()) << "every shot has its muzzle flash";

    Run(1.1f);  // past the 2 s of the second pickup
    EXPECT_FALSE(gunSprite->enabled());
    EXPECT_FALSE(input->IsInvoking("FireGun"));
    const int total = bullets.count();
    // Another second without a shot shows that the cancel ended both repeating calls, not just
    // one.
    Run(1.0f);
    EXPECT_EQ(bullets.count(), total);
}

TEST_F(PuckDragInputTest, APauseHoldsTheGunAndSlowMotionSlowsIt) {
    BuildPuck();
    input->PuckGunPowerup();
    engine.Step();
    const int fired = bullets.count();
    const float left = input->gunTimeLeft();
    engine.time.timeScale = 0.0f;
    // Run counts frames, 120 of them here, so the engine keeps stepping while game time stands
    // still.
    Run(2.0f);
    EXPECT_EQ(bullets.count(), fired);
    EXPECT_FLOAT_EQ(input->gunTimeLeft(), left);

    engine.time.timeScale = 0.5f;
    Run(1.0f);  // half a second of game time
    EXPECT_NEAR(input->gunTimeLeft(), left - 0.5f, 0.02f);
    // Half a second of game time at the single rate of 3 to 4 shots per second gives 1 or 2 shots.
    EXPECT_GE(bullets.count() - fired, 1);
    EXPECT_LE(bullets.count() - fired, 2);
}

TEST_F(PuckDragInputTest, AResetStopsTheGunAtOnceAndSendsThePuckHome) {
    BuildPuck();
    // Draws the puck away from home, so that its return can be seen.
    Finger({2.0f, -5.0f});
    input->PuckGunPowerup();
    Run(0.5f);
    input->PuckReset();
    // Checked without a step in between, because the reset has to take effect within the call
    // itself.
    EXPECT_FALSE(gunSprite->enabled());
    EXPECT_FALSE(input->IsInvoking("FireGun"));
    EXPECT_EQ(input->transform().position(), PuckDragInput::kHome);
    EXPECT_TRUE(input->gaming) << "a reset leaves the input as it was";
}

TEST_F(PuckDragInputTest, TheGameEndParksThePuckAndSwitchesTheInputOff) {
    BuildPuck();
    Finger({2.0f, -5.0f});
    input->PuckGunPowerup();
    Run(0.5f);
    input->PuckGameEnd();
    engine.Step();
    EXPECT_FALSE(input->gaming);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NEAR(PuckAt().x, 0.0f, 1e-4f);
    EXPECT_NEAR(PuckAt().y, -3.5f, 1e-4f);
    EXPECT_FALSE(input->IsInvoking("FireGun"));
    // The finger is still down at (2, -5), so an input that was still live would pull the puck off
    // its home position.
    Run(0.5f);
    EXPECT_NEAR(PuckAt().x, 0.0f, 1e-4f) << "touches no longer steer";
}

}  // namespace
}  // namespace game::testing
