/*
 * Builds games through the controller and checks what their stages are made of: the block chance,
 * the spawn list by level, the layout drawn and the colours handed out. A test sets up the
 * GameManager in the callback it gives to Build, then calls StartGame and reads the result from
 * the controller or from the blocks in the scene. Tests that play several games in one scene call
 * EndGame and step the engine once between them, because the old blocks have to be gone before the
 * next game's are counted. Survival tests switch classicMode off and either lay rows by hand or
 * step until the level rises.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "platform/core/Log.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::testing {
namespace {

// One mode and level with the bounds its block chance must keep. Equal bounds mean a fixed chance.
// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique in the suite.
struct ChanceCase {
    const char* name;
    bool classic;
    int level;
    float lowest;
    float highest;
};

class StageBlockChanceTest : public FlowTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(StageBlockChanceTest, StaysWithinItsClamps) {
    const ChanceCase& c = GetParam();
    Build([&](GameManager& gm) {
        gm.classicMode = c.classic;
        gm.selectedLevel = c.level;
    });
    // Both start far outside any possible chance, so the first game replaces them.
    float lowest = 1e9f, highest = -1e9f;
    for (int game = 0; game < 30; ++game) {
        controller->StartGame();
        // For survival the level is set by hand and a further row is laid, so the chance read
        // below belongs to the case's level and not to the row that StartGame laid.
        if (!c.classic) {
            controller->currentLevel = c.level;
            controller->BuildEndless();
        }
        lowest = std::min(lowest, controller->percentChanceforBlock);
        highest = std::max(highest, controller->percentChanceforBlock);
        controller->EndGame();
        engine.Step();
    }
    EXPECT_GE(lowest, c.lowest - 1e-4f);
    EXPECT_LE(highest, c.highest + 1e-4f);
    if (c.lowest == c.highest) {
        EXPECT_FLOAT_EQ(lowest, c.lowest);
        EXPECT_FLOAT_EQ(highest, c.highest);
    } else {
        // The narrowest open range in the table is 10 wide, so thirty draws that stay within 1 of
        // each other point to a fixed value.
        EXPECT_GT(highest - lowest, 1.0f) << "the chance is drawn, not fixed";
    }
}

// The Classic bounds fit a draw between 7.5 and 15 times the level, held within 20 and 50: level 3
// gives 22.5 to 45, level 4 gives 30 to 60, cut to 50, and from level 7 on even the low end (52.5)
// is past the cap. The survival bounds fit 5 to 10 times the level within 10 and 25.
INSTANTIATE_TEST_SUITE_P(
    Levels, StageBlockChanceTest,
    ::testing::Values(ChanceCase{"classic_1", true, 1, 20.0f, 20.0f}, ChanceCase{"classic_2", true, 2, 20.0f, 30.0f},
                      ChanceCase{"classic_3", true, 3, 22.5f, 45.0f}, ChanceCase{"classic_4", true, 4, 30.0f, 50.0f},
                      ChanceCase{"classic_7", true, 7, 50.0f, 50.0f}, ChanceCase{"classic_12", true, 12, 50.0f, 50.0f},
                      ChanceCase{"survival_1", false, 1, 10.0f, 10.0f},
                      ChanceCase{"survival_3", false, 3, 15.0f, 25.0f},
                      ChanceCase{"survival_5", false, 5, 25.0f, 25.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowTest, AStartOnLevelThreeGetsTheLowerTiersAtOnceAndLaterTiersOnTheirLevel) {
    const Template& one = BlockTemplate("One");
    const Template& oneBis = BlockTemplate("One Bis");
    const Template& two = BlockTemplate("Two");
    const Template& three = BlockTemplate("Three");
    const Template& five = BlockTemplate("Five");
    Build([&](GameManager& gm) {
        // No tier names level 4, so the step from 3 to 4 has to leave the list as it was.
        gm.spawnTiers = {SpawnTier{1, {&one, &oneBis}}, SpawnTier{2, {&two}}, SpawnTier{3, {&three}},
                         SpawnTier{5, {&five}}};
        gm.selectedLevel = 3;
    });

    controller->StartGame();
    using List = std::vector<const Template*>;
    // Tiers 1 to 3 are in at once and in order. The very first template stands there twice,
    // because the start adds it once more on top of its tier.
    EXPECT_EQ(controller->spawnList(), (List{&one, &one, &oneBis, &two, &three}));

    controller->LevelComplete();
    EXPECT_EQ(controller->currentLevel, 4);
    EXPECT_EQ(controller->spawnList(), (List{&one, &one, &oneBis, &two, &three}));

    controller->LevelComplete();
    EXPECT_EQ(controller->spawnList(), (List{&one, &one, &oneBis, &two, &three, &five}));

    controller->EndGame();
    // The list must be empty after a game, or the next start would add its tiers to the old ones.
    EXPECT_TRUE(controller->spawnList().empty());
}

TEST_F(FlowTest, AStartOnLevelOneHasTheFirstTemplateTwice) {
    const Template& one = BlockTemplate("One");
    const Template& two = BlockTemplate("Two");
    Build([&](GameManager& gm) { gm.spawnTiers = {SpawnTier{1, {&one}}, SpawnTier{2, {&two}}}; });
    controller->StartGame();
    EXPECT_EQ(controller->spawnList(), (std::vector<const Template*>{&one, &one}));
    EXPECT_EQ(controller->currentLevel, 1);
}

TEST_F(FlowTest, ALayoutThatPlacesNothingIsAbandonedForANewDraw) {
    const std::vector<Vector2> used = Grid(3, 4, {-1.0f, 1.0f});
    // Three of the four layouts are empty, so over eight seeds it is very likely that some games
    // draw an empty one first and have to draw again.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        engine.random.Seed(seed);
        // Only the first pass builds the controller. Later passes reseed the same engine and start
        // another game on it.
        if (!controller) {
            // Three layouts that can never hold a block and one that can.
            Build([&](GameManager& gm) { gm.nodeGroups = {Group({}), Group({}), Group({}), Group(used)}; });
        }
        controller->StartGame();

        const std::vector<Block*> blocks = Blocks();
        ASSERT_FALSE(blocks.empty());
        for (Block* block : blocks) {
            const Vector2 at = block->transform().position().xy();
            EXPECT_TRUE(std::find(used.begin(), used.end(), at) != used.end()) << at.x << ", " << at.y;
        }
        // Equal counts show that the abandoned draws left no entries in the controller's list.
        EXPECT_EQ(controller->placedBlocks().size(), blocks.size());
        controller->EndGame();
        engine.Step();
    }
}

TEST_F(FlowTest, UnusableLayoutsGiveUpAfterTheDrawLimitWithOneErrorLine) {
    std::vector<std::string> lines;
    Build([&](GameManager& gm) {
        // The layout does have nodes, so it is the template, which puts down no Block, that makes
        // every draw fail.
        gm.nodeGroups = {Group(Grid(2, 2))};
        gm.spawnTiers = {SpawnTier{1, {&EmptyTemplate()}}};  // nothing it places is a block
    });
    // The sink is set just around StartGame, so only lines from the start are counted. It is taken
    // off again because the lambda refers to the local vector.
    Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    controller->StartGame();
    Log::SetSink({});

    EXPECT_TRUE(Blocks().empty());
    // A single line for the whole run of failed draws, not one per draw, and it names the limit of
    // 1000.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("1000"), std::string::npos) << lines[0];
    EXPECT_FALSE(controller->gameEnded) << "the game goes on; the barrier will find no block";
}

TEST_F(FlowTest, EachPieceOfAStageTakesItsOwnColourFromOneScheme) {
    const Template& triple = BlockTemplate("Triple", 3);
    // The two schemes share no colour, so the colour of one piece is enough to tell which scheme
    // the stage took.
    const std::vector<Color> warm{Color(1, 0, 0), Color(1, 0.5f, 0), Color(1, 1, 0), Color(1, 0, 0.5f)};
    const std::vector<Color> cold{Color(0, 0, 1), Color(0, 1, 1), Color(0, 0.5f, 1), Color(0.5f, 0, 1)};
    Build([&](GameManager& gm) {
        gm.spawnTiers = {SpawnTier{1, {&triple}}};
        // One node and a template of three pieces give three blocks per stage. When the chance
        // leaves the node empty, the layout has placed nothing and is drawn again, so the count of
        // three still holds.
        gm.nodeGroups = {Group({{0.0f, 3.0f}})};
        gm.colorSchemes = {ColorScheme{warm}, ColorScheme{cold}};
    });

    int mixedPieces = 0;
    for (int stage = 0; stage < 12; ++stage) {
        controller->StartGame();
        const std::vector<Block*> pieces = Blocks();
        ASSERT_EQ(pieces.size(), 3u);
        const std::vector<Color>& scheme =
            std::find(warm.begin(), warm.end(), pieces[0]->colorSprites[0]->color) != warm.end() ? warm : cold;
        for (Block* piece : pieces) {
            const Color c = piece->colorSprites[0]->color;
            EXPECT_TRUE(std::find(scheme.begin(), scheme.end(), c) != scheme.end());
        }
        // Counts the stages whose three pieces are not all alike. With an even draw from four
        // colours, three alike come up once in 16 stages, so twelve stages without a mixed one
        // would mean one colour per stage.
        if (!(pieces[0]->colorSprites[0]->color == pieces[1]->colorSprites[0]->color &&
              pieces[1]->colorSprites[0]->color == pieces[2]->colorSprites[0]->color))
            ++mixedPieces;
        controller->EndGame();
        engine.Step();
    }
    EXPECT_GT(mixedPieces, 0) << "pieces draw their colours one by one";
}

TEST_F(FlowTest, ASurvivalRowIsMarkedAndColouredFromTheCurrentScheme) {
    Build([](GameManager& gm) { gm.classicMode = false; });
    controller->StartGame();

    const std::vector<Block*> row = Blocks();
    ASSERT_FALSE(row.empty());
    const std::vector<Color>& scheme =
        controller->colorSchemes[static_cast<size_t>(controller->currentEndlessColorScheme())].colors;
    for (Block* block : row) {
        EXPECT_TRUE(block->endlessMode);
        EXPECT_TRUE(std::find(scheme.begin(), scheme.end(), block->colorSprites[0]->color) != scheme.end());
    }
    EXPECT_TRUE(controller->placedBlocks().empty()) << "rows join the clean-up only at the end";

    controller->EndGame();
    engine.Step();
    // The row was missing from the clean-up list while the game ran, yet it must be gone after the
    // end.
    EXPECT_TRUE(Blocks().empty());
}

TEST_F(FlowTest, SurvivalLevelsNeverRepeatTheirScheme) {
    Build([](GameManager& gm) {
        gm.classicMode = false;
        gm.colorSchemes = {ColorScheme{{Color(1, 0, 0)}}, ColorScheme{{Color(0, 1, 0)}}, ColorScheme{{Color(0, 0, 1)}}};
    });
    controller->StartGame();
    int previous = controller->currentEndlessColorScheme();
    for (int level = 2; level <= 6; ++level) {
        // The limit of 70 frames per level makes a level that doesn't rise fail the check below
        // instead of looping for ever.
        for (int frame = 0; frame < 70 && controller->currentLevel < level; ++frame) engine.Step();
        EXPECT_EQ(controller->currentLevel, level);
        // Only neighbouring levels are compared, so a scheme may come back after another one has
        // been used.
        EXPECT_NE(controller->currentEndlessColorScheme(), previous);
        previous = controller->currentEndlessColorScheme();
    }
}

}  // namespace
}  // namespace game::testing
