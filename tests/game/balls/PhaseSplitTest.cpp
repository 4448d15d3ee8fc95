// Phasing and splitting: the collider switch at the phase line, the phase end and its buster,
// and split children that leave along fixed world directions carrying on the parent's boost
// and phase.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/balls/SplitBallFixture.h"

namespace game::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST_F(SplitBallTest, AFourPointSplitLeavesAlongFixedWorldDirectionsAtTheParentsSpeed) {
    Ref<Ball> parent = &SpawnBall({0.5f, 1.0f});
    engine.Step();
    // However it has spun, and even between two of its repeating resets.
    parent->transform().SetRotation(Rotation::Euler(73.0f));
    parent->rb->SetVelocity(Vector2(3.0f, 4.0f));

    parent->Split();
    std::vector<Ball*> children = Balls();
    ASSERT_EQ(children.size(), 5u);  // the parent is still found until the frame ends
    children.erase(children.begin());
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        const Rotation turn = Rotation::Euler(splitTurns[i]);
        const Vector2 expected = turn.Rotate(Vector2(0.0f, 5.0f));
        const Vector2 v = children[i]->rb->velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-3f);
        EXPECT_NEAR(v.y, expected.y, 1e-3f);
        const Vector2 at = children[i]->transform().position().xy();
        const Vector2 point = Vector2(0.5f, 1.0f) + turn.Rotate(Vector2(0.0f, splitOffset));
        EXPECT_NEAR(at.x, point.x, 1e-3f);
        EXPECT_NEAR(at.y, point.y, 1e-3f);
    }
    engine.Step();
    EXPECT_FALSE(parent);
    EXPECT_EQ(Balls().size(), 4u);
}

TEST_F(SplitBallTest, ABoostedPhasingParentHandsOnWhatItHasLeft) {
    Ball& parent = SpawnBall();
    engine.Step();
    parent.BoostStart(3);  // 4 s of mode index 2
    parent.ManualPhase(2.0f);
    for (int i = 0; i < 48; ++i) engine.Step();  // 0.8 s: 1.2 s of phase left
    const float boostLeft = parent.boostTimeLeft();
    ASSERT_NEAR(boostLeft, 3.2f, 0.05f);
    parent.rb->SetVelocity(Vector2(0.0f, 2.0f));

    parent.Split();
    engine.Step();
    std::vector<Ball*> children = Balls();
    ASSERT_EQ(children.size(), 4u);
    for (Ball* child : children) {
        EXPECT_TRUE(child->boosted());
        EXPECT_EQ(child->currentBoostModeIndex(), 2);
        // The parent's remaining time, not the mode's full 4 s, less the frame just run.
        EXPECT_NEAR(child->boostTimeLeft(), boostLeft - kFrame, 1e-4f);
        EXPECT_EQ(child->damage, 3);
        EXPECT_FLOAT_EQ(child->maxVelocity, 7.0f * 1.5f);
        EXPECT_EQ(child->ballSprite->color, child->boostModes[2].modeColor);
        EXPECT_EQ(child->unboostedHitEffect(), &defaultHit);
        EXPECT_TRUE(child->isPhasing());
        // Its first frame stopped every boost effect, but not the phase effect.
        EXPECT_FALSE(Playing(*child->boostModes[2].boostEffect));
        EXPECT_TRUE(Playing(PhaseEffect(*child)));
    }

    // Every child ends its phase 1.2 s after the split, each leaving its own buster.
    const int bustersBefore = busters;
    for (int i = 0; i < 66; ++i) engine.Step();  // 1.1 s more
    EXPECT_EQ(busters, bustersBefore);
    for (int i = 0; i < 12; ++i) engine.Step();
    EXPECT_EQ(busters, bustersBefore + 4);
    for (Ball* child : Balls()) EXPECT_FALSE(child->isPhasing());
}

TEST_F(SplitBallTest, AChildHandedNoTimeLeftEndsItsPhaseAndBoostOnItsFirstStep) {
    Ball& parent = SpawnBall();
    engine.Step();
    // The frame in which the boost time runs out still leaves the boost on until the next one.
    parent.BoostStart(1);
    ASSERT_TRUE(StepWhile([&] { return parent.boostTimeLeft() > 0.0f; }));
    ASSERT_TRUE(parent.boosted());
    parent.ManualPhase(0.0f);
    parent.Split();
    busterAt.clear();
    engine.Step();
    ASSERT_EQ(Balls().size(), 4u);
    for (Ball* child : Balls()) {
        EXPECT_FALSE(child->isPhasing());
        EXPECT_FALSE(child->boosted());
        // Its buster lies where it ended its phase, on its first frame.
        const Vector2 at = child->transform().position().xy();
        int leftHere = 0;
        for (Vector2 b : busterAt) leftHere += Vector2::Distance(b, at) < 0.05f ? 1 : 0;
        EXPECT_EQ(leftHere, 1);
    }
}

TEST_F(SplitBallTest, WithNoSplitPointsASplitOnlyRemovesTheBall) {
    splitTurns.clear();
    Ref<Ball> ball = &SpawnBall();
    engine.Step();
    ball->Split();
    engine.Step();
    EXPECT_FALSE(ball);
    EXPECT_TRUE(Balls().empty());
}

TEST_F(SplitBallTest, APhasingBallIsATriggerFromThePhaseLineUpAndSolidBelowIt) {
    struct Case {
        float y;
        bool trigger;
    };
    for (const Case c : {Case{-2.0f, true}, Case{-2.01f, false}, Case{3.0f, true}, Case{-4.0f, false}}) {
        SCOPED_TRACE(c.y);
        Ball& ball = SpawnBall({0.0f, c.y});
        engine.Step();
        ball.Phase();
        // Phase only turns the wall collider on; the other two switch on the next frame step.
        EXPECT_TRUE(ball.wallCollider->enabled());
        EXPECT_TRUE(ball.regularCollider->enabled());
        engine.Step();
        EXPECT_EQ(ball.triggerCollider->enabled(), c.trigger);
        EXPECT_EQ(ball.regularCollider->enabled(), !c.trigger);
        EXPECT_TRUE(ball.wallCollider->enabled());
        engine.scene().Destroy(ball.gameObject());
        engine.Step();
    }
}

TEST_F(SplitBallTest, APhaseLastsThreeSecondsRestartsWhenCalledAgainAndEndsWithABuster) {
    Ball& ball = SpawnBall({0.4f, 1.0f});
    engine.Step();
    ball.Phase();
    EXPECT_TRUE(Playing(PhaseEffect(ball)));
    for (int i = 0; i < 120; ++i) engine.Step();  // 2 s
    ball.Phase();                                 // back to a full 3 s
    for (int i = 0; i < 170; ++i) engine.Step();
    EXPECT_TRUE(ball.isPhasing());
    EXPECT_EQ(busters, 0);
    for (int i = 0; i < 12; ++i) engine.Step();
    EXPECT_FALSE(ball.isPhasing());
    ASSERT_EQ(busters, 1);
    EXPECT_NEAR(busterAt[0].x, 0.4f, 1e-3f);
    EXPECT_NEAR(busterAt[0].y, 1.0f, 1e-3f);
    EXPECT_TRUE(ball.regularCollider->enabled());
    EXPECT_FALSE(ball.triggerCollider->enabled());
    EXPECT_FALSE(ball.wallCollider->enabled());
    EXPECT_FALSE(PhaseEffect(ball).IsPlaying());
}

}  // namespace
}  // namespace game::testing
