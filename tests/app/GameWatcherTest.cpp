/*
 * Feeds GameWatcher one snapshot and one frame time per call, as a frame loop would, and checks
 * the records it builds. A record opens when a snapshot shows a game running and closes on a
 * snapshot whose gameEnded is set, or else on Finish(), so the watcher tests call Finish() after
 * their last Observe(). The last test needs no watcher: it fills a GameRecord by hand and checks
 * the JSON that RunSummary makes of it.
 */
#include "app/GameWatcher.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/RunSummary.h"

namespace app {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Clears gameEnded explicitly because a default GameSnapshot stands for the time between games:
// observed on its own, it opens no record.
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
    // Sixty quarter-length frames add 60 * (1/60) * 0.25 = 0.25 s, so the total depends on the
    // times passed in, not on the number of frames.
    for (int i = 0; i < 60; ++i) watcher.Observe(Running(6, 130), kFrame * 0.25);  // slow motion

    GameSnapshot end = Running(7, 150);
    end.gameEnded = true;
    end.endCause = "balls";
    end.ballsLostThisGame = 4;
    end.blocksBrokenThisGame = 23;
    end.puckHitsByModeThisGame = {40, 9, 3, 2, 1};
    watcher.Observe(end, kFrame);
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
    // The four single calls outside the loops add just one kFrame between them, so time outside
    // the game is left out. The tolerance absorbs the rounding of many small additions.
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
    // With no idle snapshot in between, gameEnded turning false again has to be enough to open a
    // second record.
    watcher.Observe(Running(3, 10), kFrame);  // the next game starts at once
    watcher.Observe(Running(3, 20), kFrame);
    EXPECT_EQ(watcher.finishedGames(), 1);
    // Closes the game still open: it joins games() with endedBy "running", but finishedGames()
    // stays at 1.
    watcher.Finish();

    ASSERT_EQ(watcher.games().size(), 2u);
    EXPECT_EQ(watcher.games()[0].mode, "survival");
    EXPECT_EQ(watcher.games()[0].endedBy, "line");
    EXPECT_EQ(watcher.games()[1].mode, "classic");
    EXPECT_EQ(watcher.games()[1].endedBy, "running");
    EXPECT_EQ(watcher.games()[1].score, 20);
    EXPECT_EQ(watcher.finishedGames(), 1);
}

TEST(RunSummary, JsonHasTheDocumentedShape) {
    RunSummary summary;
    // The largest 64-bit unsigned value; it would lose digits if it passed through a double.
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
    summary.games.push_back(game);

    // Going through text checks what a reader of the output gets. This json type sorts its keys,
    // so their order has to be checked on the raw dump further down.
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
        "puckHitsByMode": [30, 12, 4, 2, 1]})"));

    EXPECT_EQ(summary.ToJson().dump().rfind(R"({"seed":18446744073709551615,"frames":300,)", 0), 0u)
        << "keys keep the documented order";
    EXPECT_TRUE(RunSummary{}.ToJson()["games"].is_array());  // an empty list, not null
}

}  // namespace
}  // namespace app
