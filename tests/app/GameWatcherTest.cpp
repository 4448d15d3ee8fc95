/*
 * Feeds hand-made snapshots to a GameWatcher frame by frame and checks the game records it builds,
 * then checks how RunSummary turns such records into JSON. A snapshot carries the state as it
 * stands at that moment, while the frame time passed beside it is what adds up to durations. The
 * watcher opens a game when a running snapshot arrives and closes it on one with gameEnded set.
 * Finish() files a game that is still open, so the tests call it before reading the final list.
 */
#include "app/GameWatcher.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/RunSummary.h"

namespace app {
namespace {

// The fraction is rounded in binary and durations are long sums of it, hence EXPECT_NEAR for
// measured times.
constexpr double kFrame = 1.0 / 60.0;

// A snapshot of a game in progress. classicMode keeps its default, which the tests rely on to mean
// classic; survival is set by hand.
GameSnapshot Running(int level, int score) {
    GameSnapshot s;
    s.gameEnded = false;
    s.currentLevel = level;
    s.score = score;
    return s;
}

TEST(GameWatcher, RecordsAGameFromStartToEndWithItsScaledTime) {
    GameWatcher watcher;
    watcher.Observe(GameSnapshot{}, kFrame);  // between games
    EXPECT_TRUE(watcher.games().empty());

    GameSnapshot start = Running(5, 0);
    watcher.Observe(start, kFrame);  // the frame the game started in
    EXPECT_TRUE(watcher.gameRunning());
    for (int i = 0; i < 60; ++i) watcher.Observe(Running(6, 120), kFrame);
    for (int i = 0; i < 60; ++i) watcher.Observe(Running(6, 130), kFrame * 0.25);  // slow motion

    GameSnapshot end = Running(7, 150);
    end.gameEnded = true;
    end.endCause = "balls";
    end.ballsLostThisGame = 4;
    end.blocksBrokenThisGame = 23;
    end.puckHitsByModeThisGame = {40, 9, 3, 2, 1};
    watcher.Observe(end, kFrame);
    // A snapshot with no game after the end must neither open a second record nor change the
    // closed one.
    watcher.Observe(GameSnapshot{}, kFrame);
    watcher.Finish();

    ASSERT_EQ(watcher.games().size(), 1u);
    EXPECT_EQ(watcher.finishedGames(), 1);
    const GameRecord& game = watcher.games()[0];
    EXPECT_EQ(game.mode, "classic");
    EXPECT_EQ(game.startLevel, 5);
    EXPECT_EQ(game.levelReached, 7);
    EXPECT_EQ(game.score, 150);
    EXPECT_EQ(game.endedBy, "balls");
    EXPECT_EQ(game.ballsLost, 4);
    EXPECT_EQ(game.blocksBroken, 23);
    EXPECT_EQ(game.puckHitsByMode, (std::array<int, 5>{40, 9, 3, 2, 1}));
    // The 60 full frames give 1.0 s and the 60 slowed ones 0.25 s. The first and last frames
    // together add one kFrame, not two, as the time between the first and last observations would.
    EXPECT_NEAR(game.gameSeconds, 1.0 + 0.25 + kFrame, 1e-9);
}

TEST(GameWatcher, AGameCutOffByTheRunIsRunning) {
    GameWatcher watcher;
    GameSnapshot first = Running(1, 0);
    first.classicMode = false;
    watcher.Observe(first, kFrame);
    GameSnapshot over = first;
    over.gameEnded = true;
    over.endCause = "line";
    watcher.Observe(over, kFrame);
    watcher.Observe(Running(3, 10), kFrame);  // the next game starts at once
    watcher.Observe(Running(3, 20), kFrame);
    EXPECT_EQ(watcher.finishedGames(), 1);
    watcher.Finish();

    ASSERT_EQ(watcher.games().size(), 2u);
    EXPECT_EQ(watcher.games()[0].mode, "survival");
    EXPECT_EQ(watcher.games()[0].endedBy, "line");
    EXPECT_EQ(watcher.games()[1].mode, "classic");
    EXPECT_EQ(watcher.games()[1].endedBy, "running");
    EXPECT_EQ(watcher.games()[1].score, 20);
    // Finish() files the open game as a record but does not count it as finished: two records, one
    // finished game.
    EXPECT_EQ(watcher.finishedGames(), 1);
}

TEST(GameWatcher, TimesEachClassicLevelWhenTheNextOneStarts) {
    GameWatcher watcher;
    watcher.Observe(Running(1, 0), kFrame);
    for (int i = 0; i < 59; ++i) watcher.Observe(Running(1, 10), kFrame);
    watcher.Observe(Running(2, 20), kFrame);  // level 1 done after one second
    for (int i = 0; i < 29; ++i) watcher.Observe(Running(2, 30), kFrame);
    watcher.Observe(Running(4, 40), kFrame);  // two levels in one frame: both done then
    GameSnapshot end = Running(1, 40);        // a controller resetting its level at the end
    end.gameEnded = true;
    end.endCause = "balls";
    watcher.Observe(end, kFrame);

    // Survival's level rises on a clock: not a level completed.
    GameSnapshot survival = Running(1, 0);
    survival.classicMode = false;
    watcher.Observe(survival, kFrame);
    survival.currentLevel = 2;
    watcher.Observe(survival, kFrame);
    watcher.Finish();

    ASSERT_EQ(watcher.games().size(), 2u);
    const std::vector<double>& seconds = watcher.games()[0].levelSeconds;
    // One entry each for levels 1, 2 and 3, as time since the game began and not the length of the
    // level. Level 2 arrives after 60 frames, so 1.0 s; level 4 arrives 30 frames later, so levels
    // 2 and 3 both get 1.5 s. The drop to level 1 in the final frame adds nothing.
    ASSERT_EQ(seconds.size(), 3u);
    EXPECT_NEAR(seconds[0], 1.0, 1e-9);
    EXPECT_NEAR(seconds[1], 1.5, 1e-9);
    EXPECT_NEAR(seconds[2], 1.5, 1e-9);
    EXPECT_TRUE(watcher.games()[1].levelSeconds.empty());
    // An empty level list is left out of the JSON altogether, so a reader has to look for the key
    // first.
    const nlohmann::json classic = nlohmann::json::parse(RunSummary{0, 0, 0, 0, watcher.games()}.ToJson().dump());
    EXPECT_EQ(classic["games"][0]["levelSeconds"].size(), 3u);
    EXPECT_FALSE(classic["games"][1].contains("levelSeconds"));
}

TEST(GameWatcher, KeepsTheLongestStretchAnyBallWentStraightUpAndDown) {
    // Two balls: the first goes straight for half a second, then sideways, then straight again
    // for a quarter; the second, slower than the threshold the other way, for 0.75 s; a ball
    // just over the threshold never counts. Each stretch is the ball's own.
    const int a = 0, b = 0, c = 0;
    GameWatcher watcher;
    GameSnapshot frame = Running(1, 0);
    const auto observe = [&](int frames, float vxA, float vxB) {
        for (int i = 0; i < frames; ++i) {
            // The address is what identifies a ball from frame to frame; the three ints are all 0,
            // so their values could not.
            frame.balls = {{&a, vxA}, {&b, vxB}, {&c, kVerticalSpeed * 1.01f}};
            watcher.Observe(frame, kFrame);
        }
    };
    observe(30, 0.0f, 1.0f);
    // Exactly the threshold still counts as straight, and the sign makes no difference. Without
    // this frame the second ball's stretch would be 44 frames.
    observe(1, 2.0f, -kVerticalSpeed);
    observe(15, 0.01f, -0.02f);
    observe(29, 1.0f, 0.0f);
    frame.balls.clear();  // every ball gone: the stretches end
    watcher.Observe(frame, kFrame);
    // The second ball comes back straight after one frame without balls. Were its old stretch
    // carried on, the result would be 46 frames.
    frame.balls = {{&b, 0.0f}};
    watcher.Observe(frame, kFrame);
    watcher.Finish();

    ASSERT_EQ(watcher.games().size(), 1u);
    // The second ball's 1 + 15 + 29 frames make 45, or 0.75 s, against 30 and 15 for the first.
    // Joining stretches across balls would give 75, and so would counting the third ball.
    EXPECT_NEAR(watcher.games()[0].longestVerticalSeconds, 45 * kFrame, 1e-9);
}

TEST(RunSummary, JsonHasTheDocumentedShape) {
    RunSummary summary;
    // The largest unsigned 64-bit number: passing through a double would round it up to 2^64.
    summary.seed = 18446744073709551615ull;
    summary.frames = 300;
    summary.gameSeconds = 5.0;
    summary.wallSeconds = 0.25;
    GameRecord game;
    game.mode = "classic";
    game.startLevel = 2;
    game.levelReached = 3;
    game.score = 410;
    game.gameSeconds = 42.5;
    game.endedBy = "puck";
    game.ballsLost = 1;
    game.blocksBroken = 17;
    game.puckHitsByMode = {30, 12, 4, 2, 1};
    game.levelSeconds = {40.25};
    game.longestVerticalSeconds = 1.5;
    summary.games.push_back(game);

    const nlohmann::json json = nlohmann::json::parse(summary.ToJson().dump());
    std::set<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.insert(key);
    EXPECT_EQ(keys, (std::set<std::string>{"seed", "frames", "gameSeconds", "wallSeconds", "games"}));
    EXPECT_EQ(json["seed"].get<uint64_t>(), 18446744073709551615ull);
    EXPECT_EQ(json["frames"], 300);
    EXPECT_EQ(json["gameSeconds"], 5.0);
    EXPECT_EQ(json["wallSeconds"], 0.25);
    ASSERT_TRUE(json["games"].is_array());
    ASSERT_EQ(json["games"].size(), 1u);
    EXPECT_EQ(json["games"][0], nlohmann::json::parse(R"({"mode": "classic", "startLevel": 2, "levelReached": 3,
        "score": 410, "gameSeconds": 42.5, "endedBy": "puck", "ballsLost": 1, "blocksBroken": 17,
        "puckHitsByMode": [30, 12, 4, 2, 1], "levelSeconds": [40.25], "longestVerticalSeconds": 1.5})"));

    // nlohmann::json sorts object keys, so the comparisons above say nothing about order. This
    // looks at the raw text instead; rfind with position 0 matches only at the very start.
    EXPECT_EQ(summary.ToJson().dump().rfind(R"({"seed":18446744073709551615,"frames":300,)", 0), 0u)
        << "keys keep the documented order";
    EXPECT_TRUE(RunSummary{}.ToJson()["games"].is_array());  // an empty list, not null
}

}  // namespace
}  // namespace app
