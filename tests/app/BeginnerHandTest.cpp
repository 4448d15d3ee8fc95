#include "app/BeginnerHand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace app {
namespace {

using engine::Vector2;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPuckTop = -4.15f;

using Balls = std::vector<BeginnerHand::BallSeen>;

/// A ball falling at `speed` from `from`, as it is `t` seconds later.
BeginnerHand::BallSeen Falling(Vector2 from, float speed, float t) {
    return {Vector2(from.x, from.y - speed * t), Vector2(0.0f, -speed)};
}

TEST(BeginnerHand, MovesOnlyAReactionTimeAfterABallIsSeenAndAtAFingersPace) {
    const BeginnerHandDef def;
    BeginnerHand hand(1);
    // A ball high on the far right, falling slowly: a long way for the finger to go.
    std::vector<float> xs;
    for (int frame = 0; frame < 120; ++frame) {
        const float t = static_cast<float>(frame) * kFrame;
        xs.push_back(hand.Step(kFrame, kPuckTop, Balls{Falling(Vector2(3.0f, 5.0f), 1.0f, t)}).x);
    }
    const int reactionFrames = static_cast<int>(std::lround(def.reactionTime / kFrame));
    for (int frame = 0; frame < reactionFrames; ++frame) EXPECT_EQ(xs[static_cast<size_t>(frame)], 0.0f) << frame;
    EXPECT_GT(xs[static_cast<size_t>(reactionFrames)], 0.0f) << "it reacts once the reaction time is up";
    for (size_t frame = 1; frame < xs.size(); ++frame)
        EXPECT_LE(xs[frame] - xs[frame - 1], def.fingerSpeed * kFrame + 1e-5f) << "no faster than a finger";
    // It gets there, a little off.
    EXPECT_LE(std::fabs(xs.back() - 3.0f), def.aimError + 1e-5f);
}

TEST(BeginnerHand, FollowsTheLowestFallingBallAndIsOffByAFreshErrorEachFall) {
    const BeginnerHandDef def;
    BeginnerHand hand(5);
    std::vector<float> misses;
    for (int fall = 0; fall < 12; ++fall) {
        // A lower ball that is rising is not the one to follow; neither is a higher falling one.
        const float x = fall % 2 ? 1.5f : -1.5f;
        for (int frame = 0; frame < 90; ++frame) {
            const float t = static_cast<float>(frame) * kFrame;
            hand.Step(kFrame, kPuckTop,
                      Balls{{Vector2(-x, -3.0f), Vector2(0.0f, 2.0f)},
                            Falling(Vector2(x, 2.0f), 0.5f, t),
                            Falling(Vector2(-x, 4.0f), 0.5f, t)});
        }
        misses.push_back(hand.finger().x - x);
        // Going up again ends the fall.
        for (int frame = 0; frame < 10; ++frame)
            hand.Step(kFrame, kPuckTop, Balls{{Vector2(x, 0.0f), Vector2(0.0f, 3.0f)}});
    }
    float smallest = misses[0], largest = misses[0];
    for (float miss : misses) {
        EXPECT_LE(std::fabs(miss), def.aimError + 1e-5f);
        smallest = std::min(smallest, miss);
        largest = std::max(largest, miss);
    }
    EXPECT_GT(largest - smallest, 0.1f) << "each fall its own error";
}

TEST(BeginnerHand, TheSameSeedSlipsTheSameWay) {
    const auto play = [](uint64_t seed) {
        BeginnerHand hand(seed);
        std::vector<float> xs;
        for (int fall = 0; fall < 6; ++fall) {
            for (int frame = 0; frame < 60; ++frame)
                xs.push_back(hand.Step(kFrame, kPuckTop, Balls{Falling(Vector2(0.5f, 3.0f), 0.5f, frame * kFrame)}).x);
            hand.Step(kFrame, kPuckTop, Balls{});
            for (int frame = 0; frame < 10; ++frame)
                hand.Step(kFrame, kPuckTop, Balls{{Vector2(0.5f, 0.0f), Vector2(0.0f, 1.0f)}});
        }
        return xs;
    };
    EXPECT_EQ(play(3), play(3));
    EXPECT_NE(play(3), play(4));
}

TEST(BeginnerHand, FlicksUpIntoABallAboutToLandAndSettlesBack) {
    const BeginnerHandDef def;
    const struct {
        const char* name;
        float ballX;  // beside the finger at rest over the middle
        bool flicks;
    } cases[] = {
        {"over the puck", 0.1f, true},
        {"far beside it", def.flickReach + 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A slow finger: it barely moves sideways while the ball comes down onto the puck.
        BeginnerHand hand(2, BeginnerHandDef{.aimError = 0.0f, .fingerSpeed = 0.5f});
        float highest = def.restY;
        int firstFlickFrame = -1;
        const Vector2 start(c.ballX, kPuckTop + 3.0f);
        for (int frame = 0; frame < 180; ++frame) {
            const BeginnerHand::BallSeen ball = Falling(start, 6.0f, static_cast<float>(frame) * kFrame);
            const Vector2 finger = hand.Step(kFrame, kPuckTop, Balls{ball});
            if (hand.flicking() && firstFlickFrame < 0) firstFlickFrame = frame;
            highest = std::max(highest, finger.y);
            EXPECT_LE(finger.y - def.restY, def.flickRise + 1e-5f);
        }
        EXPECT_EQ(hand.finger().y, def.restY) << "back at rest";
        if (!c.flicks) {
            EXPECT_EQ(highest, def.restY);
            continue;
        }
        EXPECT_NEAR(highest, def.restY + def.flickRise, 1e-5f);
        // The ball looked a flick's lead from landing a reaction time before the flick began.
        const float seenAt = (static_cast<float>(firstFlickFrame) * kFrame - def.reactionTime);
        const float seenAbove = 3.0f - 6.0f * seenAt;
        EXPECT_LE(seenAbove, 6.0f * def.flickLead + 1e-3f);
        EXPECT_GT(seenAbove, 6.0f * (def.flickLead - 2.0f * kFrame));
    }
}

}  // namespace
}  // namespace app
