#include "game/flow/DailyChallenge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneContent.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/PreferenceStore.h"

namespace game {
namespace {

using namespace engine;

/// One block of a laid stage: what it is, where, how strong and which way it lies.
using LaidBlock = std::tuple<std::string, float, float, float, float>;

/// The opening stage of `day`'s challenge on an engine seeded with `seed`, after `playDraws`
/// draws that stand for whatever the player did before the game started.
std::vector<LaidBlock> OpeningStage(uint64_t seed, const std::string& day, int playDraws, bool byButton = false) {
    EngineConfig config;
    config.seed = seed;
    Engine engine(config);
    const std::unique_ptr<SceneContent> content = BuildMainScene(engine);
    engine.Step();
    for (int i = 0; i < playDraws; ++i) engine.random.NextU32();
    GameManager& controller = *GameManager::Instance;
    controller.ToggleGamemode();  // Survival on the menu: the challenge is Classic all the same
    controller.selectedLevel = 4;
    if (byButton) {
        // "Daily" on the menu plays the day the app says it is.
        controller.today = day;
        MainMenu* menu = engine.scene().FindObjectOfType<MainMenu>();
        EXPECT_NE(menu, nullptr);
        if (menu) menu->PlayDaily();
    } else {
        controller.dailyDay = day;
        controller.StartGame();
    }
    engine.Step();  // the blocks' own set-up draws
    EXPECT_TRUE(controller.classicMode);
    EXPECT_EQ(controller.currentLevel, 1);
    EXPECT_EQ(controller.gameDay, day);
    std::vector<LaidBlock> stage;
    for (Block* block : engine.scene().FindObjectsOfType<Block>()) {
        const Vector3 at = block->transform().position();
        stage.emplace_back(block->gameObject().name, at.x, at.y, block->health, block->transform().rotation().angle());
    }
    std::sort(stage.begin(), stage.end());
    return stage;
}

TEST(DailyChallengeTest, EveryPlayerOfADayStartsOnTheSameStageAndAnotherDayOnAnother) {
    const std::vector<LaidBlock> first = OpeningStage(1, "2027-01-02", 0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(OpeningStage(2, "2027-01-02", 17), first) << "another seed and other play, the same day";
    EXPECT_NE(OpeningStage(1, "2027-01-03", 0), first) << "the next day";
    EXPECT_EQ(OpeningStage(3, "2027-01-02", 5, true), first) << "the menu's Daily button";
}

TEST(DailyChallengeTest, TheDaysBestAndStreakFollowTheGamesPlayed) {
    const struct {
        const char* day;
        int score;
        int bestScore;
        int bestLevel;
        int streak;
    } games[] = {
        {"2026-12-30", 100, 100, 2, 1},  // the first game
        {"2026-12-30", 50, 100, 2, 1},   // a worse one the same day
        {"2026-12-30", 300, 300, 4, 1},  // a better one
        {"2026-12-31", 20, 20, 1, 2},    // the next day: its own best, one more day
        {"2027-01-01", 40, 40, 1, 3},    // over the new year
        {"2027-01-03", 10, 10, 1, 1},    // a day missed: the streak starts again
        {"2024-02-29", 5, 5, 1, 1},      // an earlier day counts as a gap too
    };
    DailyRecord record;
    for (const auto& g : games) {
        record = AfterDailyGame(record, g.day, g.score, g.bestLevel);
        SCOPED_TRACE(std::string(g.day) + " " + std::to_string(g.score));
        EXPECT_EQ(record.bestDay, g.day);
        EXPECT_EQ(record.bestScore, g.bestScore);
        EXPECT_EQ(record.bestLevel, g.bestLevel);
        EXPECT_EQ(record.streak, g.streak);
        EXPECT_EQ(record.lastDay, g.day);
    }
}

TEST(DailyChallengeTest, TheStoredRecordReadsBackAndADamagedOneStartsAfresh) {
    DailyRecord record{"2027-01-02", 1234, 5, "2027-01-02", 3};
    EXPECT_EQ(ReadDailyRecord(WriteDailyRecord(record)), record);
    for (const char* damaged :
         {"", "puckbreak-daily 2\nstreak 3\n", "bestScore 7\n", "puckbreak-daily 1\nbestScore -4\n",
          "puckbreak-daily 1\nstreak 99999999999\n", "puckbreak-daily 1\nbestDay 2027-02-30\n"})
        EXPECT_FALSE(ReadDailyRecord(damaged)) << damaged;

    MemoryPreferenceStore store;
    store.SetString(kDailyKey, "\x01\x02 not a record");
    StoreDailyGame(store, "2027-01-02", 10, 2);
    EXPECT_EQ(LoadDailyRecord(store), (DailyRecord{"2027-01-02", 10, 2, "2027-01-02", 1}));
    EXPECT_FALSE(store.HasKey("save")) << "the save record is not touched";
}

TEST(DailyChallengeTest, TheShareLineSpellsTheScoreOut) {
    const struct {
        int score;
        int level;
        const char* line;
    } cases[] = {
        {1234, 5, "Puckbreak daily 2027-01-02: 1,234 points, level 5"},
        {1, 1, "Puckbreak daily 2027-01-02: 1 point, level 1"},
        {0, 1, "Puckbreak daily 2027-01-02: 0 points, level 1"},
        {999, 3, "Puckbreak daily 2027-01-02: 999 points, level 3"},
        {1234567, 12, "Puckbreak daily 2027-01-02: 1,234,567 points, level 12"},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyShareLine("2027-01-02", c.score, c.level), c.line);
}

}  // namespace
}  // namespace game
