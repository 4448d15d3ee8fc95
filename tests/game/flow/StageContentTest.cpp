/*
 * Checks the designed stage data against the limits of the field, then plays it. The first tests
 * read the layout and colour tables directly and measure positions, spacing and contrast. The next
 * one turns the tables into scene objects with BuildStageContent and compares the result with the
 * designs, node by node. The last builds the whole main scene once per seed and averages the
 * blocks of the opening stage, so it catches layouts that pass the geometric checks but still open
 * too empty or too full.
 */
#include "game/scene/StageContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/scene/BlockContent.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneContent.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace game {
namespace {

using namespace engine;

// The field between the walls and the band the blocks may use.
constexpr float kFieldHalfWidth = 3.3f;
constexpr float kLowestBlockY = 0.5f;
constexpr float kHighestBlockTop = 5.8f;  // under the barrier
// Taken from the block definition's default, so the spacing and border checks follow a change of
// block size.
const float kBlockSide = BlockKindsDef{}.side;

// Symmetric means that every row reads the same backwards. One row that doesn't is enough to make
// the whole design count as lopsided.
bool MirrorSymmetric(const LayoutDesign& design) {
    for (const std::string& row : design.rows)
        if (std::string(row.rbegin(), row.rend()) != row) return false;
    return true;
}

TEST(StageContentTest, LayoutsAreManyVariedAndFitTheUpperField) {
    const std::vector<LayoutDesign>& designs = ClassicLayoutDesigns();
    ASSERT_GE(designs.size(), 8u);
    int symmetric = 0;
    for (const LayoutDesign& design : designs) {
        SCOPED_TRACE(design.name);
        for (const std::string& row : design.rows) EXPECT_TRUE(row.size() == 7 || row.size() == 8) << row;
        const std::vector<Vector2> nodes = NodePositions(design);
        // Dense enough for about ten blocks at a one-in-five chance per node; seven rows of
        // eight is all the upper field holds.
        EXPECT_GE(nodes.size(), 36u);
        EXPECT_LE(nodes.size(), 56u);
        for (size_t i = 0; i < nodes.size(); ++i) {
            // A bar (two blocks long) turned either way must still clear the walls.
            EXPECT_LE(std::fabs(nodes[i].x) + kBlockSide, kFieldHalfWidth);
            // Nodes are block centres, so half a side is taken off below and added above to get
            // the block's edges.
            EXPECT_GE(nodes[i].y - kBlockSide * 0.5f, kLowestBlockY);
            EXPECT_LE(nodes[i].y + kBlockSide * 0.5f, kHighestBlockTop);
            // Starting at i + 1 visits each pair once and keeps a node from being measured against
            // itself.
            for (size_t j = i + 1; j < nodes.size(); ++j)
                EXPECT_GT(Vector2::Distance(nodes[i], nodes[j]), kBlockSide) << "blocks would touch";
        }
        symmetric += MirrorSymmetric(design) ? 1 : 0;
    }
    EXPECT_GE(symmetric, 3);
    EXPECT_GE(static_cast<int>(designs.size()) - symmetric, 3) << "some layouts are lopsided on purpose";
}

/// Contrast ratio of two colours, as used for text legibility.
float Contrast(Color a, Color b) {
    // Turns a stored channel into linear light, which the weighted sum below needs. The short
    // straight piece near black joins the power curve at 0.03928.
    const auto channel = [](float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const auto luminance = [&](Color c) {
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    // Lighter over darker, so the order of the arguments doesn't matter. Equal colours give 1, and
    // white on black gives 1.05 / 0.05 = 21. The added 0.05 also keeps pure black from dividing by
    // zero.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(StageContentTest, ColourSchemesReadOnTheDarkFieldAndOneIsColourBlindSafe) {
    engine::Engine e;
    // Read from a newly added Camera, so the contrast is measured against that component's default
    // background and follows it when it changes.
    const Color field = e.scene().CreateObject("Camera").AddComponent<Camera>().backgroundColor;
    const std::vector<SchemeDesign>& schemes = ColorSchemeDesigns();
    ASSERT_GE(schemes.size(), 6u);
    int safe = 0;
    for (const SchemeDesign& scheme : schemes) {
        SCOPED_TRACE(scheme.name);
        EXPECT_GE(scheme.colors.size(), 4u);
        EXPECT_LE(scheme.colors.size(), 6u);
        std::set<std::tuple<float, float, float>> distinct;
        for (const Color& c : scheme.colors) {
            EXPECT_EQ(c.a, 1.0f) << "the alpha is the block's health fade";
            EXPECT_GE(Contrast(c, field), 4.5f) << c.r << " " << c.g << " " << c.b;
            distinct.insert({c.r, c.g, c.b});
        }
        // The set drops repeats, so equal sizes mean that no colour appears twice in the scheme.
        EXPECT_EQ(distinct.size(), scheme.colors.size());
        safe += scheme.colourBlindSafe ? 1 : 0;
    }
    EXPECT_GE(safe, 1);
}

TEST(StageContentTest, EveryClassicLevelUpToEightBringsSomethingAndTheSceneHasItsNodes) {
    engine::Engine e;
    SceneContent content(e);
    // These templates build nothing. The test needs them only for their addresses, to see which
    // block sits in which tier.
    const auto dummy = [&](const char* name) { return &content.AddTemplate(name, [](GameObject&) {}); };
    const BlockTemplates blocks{dummy("basic"), dummy("bar"), dummy("armoured"), dummy("explosive"), dummy("treasure")};

    const StageObjects stage = BuildStageContent(content, blocks);

    // Sums over all tiers that name the level, so a level may be served by one tier or several, in
    // any order, as long as at least one block arrives.
    for (int level = 1; level <= 8; ++level) {
        size_t brought = 0;
        for (const SpawnTier& tier : stage.spawnTiers)
            if (tier.levelToAdd == level) brought += tier.blocks.size();
        EXPECT_GT(brought, 0u) << "level " << level;
    }
    ASSERT_FALSE(stage.spawnTiers.empty());
    // The start puts the first template of the first tier into the spawn list twice, so whatever
    // stands here weighs double in every Classic game.
    EXPECT_EQ(stage.spawnTiers[0].blocks.at(0), blocks.basic) << "the seed of every game";
    ASSERT_FALSE(stage.endlessSpawnTiers.empty());
    // Survival starts on level 1, so without a tier for that level the first row would have
    // nothing to draw from.
    EXPECT_EQ(stage.endlessSpawnTiers[0].levelToAdd, 1);

    // A fatal check, because the loop below uses one index for both lists.
    ASSERT_EQ(stage.nodeGroups.size(), ClassicLayoutDesigns().size());
    for (size_t g = 0; g < stage.nodeGroups.size(); ++g) {
        const std::vector<Vector2> expected = NodePositions(ClassicLayoutDesigns()[g]);
        ASSERT_EQ(stage.nodeGroups[g].nodes.size(), expected.size());
        for (size_t n = 0; n < expected.size(); ++n)
            EXPECT_EQ(stage.nodeGroups[g].nodes[n]->transform().position().xy(), expected[n]);
    }
    EXPECT_EQ(stage.colorSchemes.size(), ColorSchemeDesigns().size());

    ASSERT_FALSE(stage.endlessSpawnpoints.empty());
    for (const Ref<GameObject>& point : stage.endlessSpawnpoints) {
        const Vector2 at = point->transform().position().xy();
        // In the survival tests the checker starts at 5.6 and reaches its trigger height 0.75
        // lower, which is this 4.85.
        EXPECT_GT(at.y, 4.85f) << "rows are laid out above the row trigger";
        EXPECT_LE(std::fabs(at.x) + kBlockSide, kFieldHalfWidth);
    }
}

/// Blocks standing when a Classic game started at `level` has laid out its first stage, one
/// fresh scene per seed, averaged over many seeds.
double MeanOpeningBlocks(int level, int seeds) {
    long total = 0;
    // Fixed seeds from 1 upwards make the average the same on every run, so the test can't fail by
    // chance.
    for (int seed = 1; seed <= seeds; ++seed) {
        EngineConfig config;
        config.seed = static_cast<uint64_t>(seed);
        Engine engine(config);
        // Declared after the engine, so the content is destroyed first in each pass, while its
        // engine still exists.
        const std::unique_ptr<SceneContent> content = BuildMainScene(engine);
        engine.Step();
        GameManager& controller = *GameManager::Instance;
        // Has to be set before StartGame, which lays out the stage for the selected level.
        controller.selectedLevel = level;
        controller.StartGame();
        // Counted straight after the start, with no step in between, so no block can have been
        // destroyed by play.
        total += static_cast<long>(engine.scene().FindObjectsOfType<Block>().size());
    }
    // The cast comes before the division, which would otherwise drop the fraction. `seeds` must be
    // above zero.
    return static_cast<double>(total) / seeds;
}

TEST(StageContentTest, TheFirstLevelsOpenWithEightToFourteenBlocksOnAverage) {
    // At levels 1 and 2 a node gets a block one time in five (a little more at level 2): the
    // layouts themselves must be dense, or a stage opens with a handful of blocks.
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // At a chance of one in five, and with one block per filled node, a mean of 8 takes 40
        // nodes. That is more than the 36 a layout needs at least, so layouts that all sit at the
        // minimum would fail here.
        const double mean = MeanOpeningBlocks(level, 300);
        EXPECT_GE(mean, 8.0);
        EXPECT_LE(mean, 14.0);
    }
}

}  // namespace
}  // namespace game
