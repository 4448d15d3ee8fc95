// A replay holds its whole run, so the recorder keeps no more than a bound of it: a run of hours
// with a finger that never rests must not grow the game's memory without end.

#include "app/ReplayRecorder.h"

#include <gtest/gtest.h>

namespace app {
namespace {

engine::InputFrame FingerAt(float x) {
    engine::InputFrame frame;
    frame.touches.push_back(engine::FrameTouch{0, engine::Vector2(x, 100.0f), engine::TouchPhase::Moved, true});
    return frame;
}

GameRecord Classic(int score) {
    GameRecord game;
    game.mode = "classic";
    game.score = score;
    return game;
}

TEST(ReplayRecorder, AStillFingerCostsOneRunHoweverLong) {
    ReplayRecorder recorder{game::Replay{}};
    for (size_t i = 0; i < 3 * ReplayRecorder::kMaxRuns; ++i) recorder.AddFrame(1.0f / 60.0f, FingerAt(5.0f));
    ASSERT_FALSE(recorder.full());
    const game::Replay* replay = recorder.GameEnded(Classic(7), "");
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->runs.size(), 1u);
    EXPECT_EQ(replay->FrameCount(), 3 * ReplayRecorder::kMaxRuns);
    EXPECT_EQ(replay->score, 7);
}

TEST(ReplayRecorder, ARunPastTheBoundStopsRecordingAndKeepsNoReplay) {
    ReplayRecorder recorder{game::Replay{}};
    size_t frame = 0;
    for (; frame < ReplayRecorder::kMaxRuns; ++frame)
        recorder.AddFrame(1.0f / 60.0f, FingerAt(static_cast<float>(frame % 500)));
    ASSERT_FALSE(recorder.full()) << "the bound itself still records";
    ASSERT_NE(recorder.GameEnded(Classic(1), ""), nullptr);
    recorder.AddFrame(1.0f / 60.0f, FingerAt(1000.0f));
    EXPECT_TRUE(recorder.full());
    for (int more = 0; more < 1000; ++more) recorder.AddFrame(1.0f / 60.0f, FingerAt(static_cast<float>(more)));
    recorder.GameBegan();
    EXPECT_EQ(recorder.GameEnded(Classic(2), ""), nullptr) << "a game past the bound has no replay";
}

}  // namespace
}  // namespace app
