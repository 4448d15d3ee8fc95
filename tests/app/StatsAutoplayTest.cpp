// The player's totals as the bot plays real games: counted from the controller's events,
// per mode, and read back by the next run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "game/Names.h"
#include "game/flow/GameManager.h"
#include "game/flow/StatsKeeper.h"
#include "game/persistence/PlayerStats.h"
#include "game/scene/MainScene.h"
#include "game/ui/GameplayHud.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/PreferenceStore.h"

namespace app {
namespace {

using namespace engine;

/// The main scene and the bot, over a store that may hold totals already.
class BotRun {
public:
    // Stored totals go into the preferences before the scene is built, so the keeper finds them
    // from its first frame on. The scene starts in classic mode, which is why a single toggle is
    // enough for survival. The bot comes last, once there is a scene to play.
    explicit BotRun(bool classic, const std::string& statsText = "") {
        if (!statsText.empty()) engine.prefs().SetString(game::kStatsKey, statsText);
        content = game::BuildMainScene(engine);
        if (!classic) game::GameManager::Instance->ToggleGamemode();
        keeper = engine.scene().FindObjectOfType<game::StatsKeeper>();
        bot.emplace(engine);
    }
    void Run(float seconds) {
        // Sixty frames stand for one second, so 40 seconds are 2400 steps. The bot acts before
        // each step, and that same step sees what it did.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            bot->BeforeFrame();
            engine.Step();
        }
    }
    std::string Stored() { return engine.prefs().GetString(game::kStatsKey).value_or(""); }

    // Members are destroyed in reverse order: the bot goes first, then the engine, and the scene's
    // content outlives both.
    std::unique_ptr<game::SceneContent> content;
    Engine engine;
    game::StatsKeeper* keeper = nullptr;
    std::optional<Autoplay> bot;
};

TEST(StatsAutoplayTest, ABotMinuteCountsItsGameBlocksLevelAndTime) {
    BotRun run(true);
    ASSERT_NE(run.keeper, nullptr);
    run.Run(60.0f);
    const game::GameManager& controller = *game::GameManager::Instance;
    ASSERT_EQ(run.bot->gamesStarted(), 1);
    const game::ModeStats& classic = run.keeper->stats.classic;
    EXPECT_EQ(classic.gamesPlayed, 1);
    EXPECT_EQ(classic.blocksBroken, controller.blocksBrokenThisGame);
    EXPECT_EQ(classic.ballsLost, controller.ballsLostThisGame);
    EXPECT_GT(classic.blocksBroken, 0);
    EXPECT_EQ(classic.highestLevel, controller.currentLevel);
    EXPECT_GT(classic.secondsPlayed, 50.0) << "the menu's moments before Play are no play";
    EXPECT_LE(classic.secondsPlayed, 60.0);
    EXPECT_EQ(run.keeper->stats.survival, game::ModeStats{});
    EXPECT_EQ(run.Stored(), "") << "a running game is stored at its end, a pause or the run's end";

    // Cut off here, as quitting the program does: what it counted reads back next time.
    run.keeper->Store();
    const std::string stored = run.Stored();
    // The second run is built from the stored text while the first is still alive, so the two
    // keepers' totals can be compared directly.
    BotRun next(true, stored);
    EXPECT_EQ(next.keeper->stats, run.keeper->stats);
}

TEST(StatsAutoplayTest, SurvivalGamesCountInTheirOwnColumnAndAddToWhatWasStored) {
    game::PlayerStats before;
    // Four games and 100 seconds are already on record. The nine classic games stand in the other
    // column, to show that a survival run leaves it alone.
    before.survival = {4, 100.0, 50, 6, 3, 2, 1};
    before.classic.gamesPlayed = 9;
    BotRun run(false, before.ToText());
    run.Run(40.0f);
    const game::ModeStats& survival = run.keeper->stats.survival;
    EXPECT_EQ(survival.gamesPlayed, 4 + run.bot->gamesStarted());
    // The stored 100 seconds plus more than 30 of the 40 just run; totals that started afresh
    // could not pass 40.
    EXPECT_GT(survival.secondsPlayed, 130.0);
    EXPECT_GE(survival.highestLevel, 3);
    EXPECT_EQ(run.keeper->stats.classic, before.classic);
}

TEST(StatsAutoplayTest, APauseCountsNoTimeAndStoresWhatTheGameCountedSoFar) {
    BotRun run(true);
    run.Run(10.0f);
    game::GameplayHud* hud = game::GameManager::Instance->gameplayHud.get();
    // Pausing a game that had already ended would prove nothing about a running one.
    ASSERT_FALSE(game::GameManager::Instance->gameEnded);
    hud->TogglePause();
    run.engine.Step();
    const double atPause = run.keeper->stats.classic.secondsPlayed;
    const std::optional<game::PlayerStats> stored = game::PlayerStats::FromText(run.Stored());
    ASSERT_TRUE(stored) << "a pause may be the last of the game a page sees";
    EXPECT_EQ(stored->classic.gamesPlayed, 1);
    // Two seconds of frames, stepped without the bot so that it cannot act on the paused game.
    for (int i = 0; i < 120; ++i) run.engine.Step();
    EXPECT_EQ(run.keeper->stats.classic.secondsPlayed, atPause);
}

TEST(StatsAutoplayTest, AGameThatIsOnlyWatchedCountsNothing) {
    BotRun run(true);
    // Switched off before the first frame, so that not even the start of the game is counted.
    run.keeper->counting = false;
    run.Run(20.0f);
    // The bot did start a game, so the empty totals below come from the switch and not from an
    // idle run.
    EXPECT_EQ(run.bot->gamesStarted(), 1);
    EXPECT_EQ(run.keeper->stats, game::PlayerStats{});
}

}  // namespace
}  // namespace app
