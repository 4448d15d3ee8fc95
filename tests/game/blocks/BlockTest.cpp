// Block life: starting health by level tier, worth, damage, breaking and scoring, the Survival
// creep, the delayed appearance and the quarter turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/blocks/Block.h"
#include "game/blocks/MultiblockRotator.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "platform/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace game;
using engine::Engine;
using engine::GameObject;
using engine::Rotation;
using engine::Sprite;
using engine::SpriteAsset;
using engine::SpriteRenderer;
using engine::Template;
using engine::Vector3;

// A block with just what its life needs: a hidden graphic with a colour and a look renderer.
struct BlockWorld : ::testing::Test {
    // The templates below capture `this` and are handed out by address, so the fixture has to
    // outlive every object a test spawns.
    Engine e;
    GameManager* controller = nullptr;
    std::vector<Sprite> looks;
    // Four level thresholds, one for each health tier above 1. A test that replaces them has to do
    // so before spawning, because each block gets its own copy as it is built.
    std::vector<int> requirements{2, 3, 5, 7};
    bool templateShield = false;
    bool randomlyRotate = false;
    int breakEffects = 0;
    int muteEffects = 0;
    Template breakEffect{"Break", [this](GameObject&) { ++breakEffects; }};
    Template muteEffect{"Break Mute", [this](GameObject&) { ++muteEffects; }};
    // The builder runs at each spawn and reads `templateShield`, `randomlyRotate`, `requirements`
    // and `looks` at that moment. Setting one of them later has no effect on a block that already
    // exists. The graphic starts inactive, which is the state the appearance tests wait to see
    // end.
    Template blockTemplate{
        "Block", [this](GameObject& root) {
            root.SetTag("Block");
            GameObject& graphic = e.scene().CreateObject("Graphic", &root.transform());
            auto& colour = e.scene().CreateObject("Color", &graphic.transform()).AddComponent<SpriteRenderer>();
            colour.color = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
            auto& look = e.scene().CreateObject("Look", &graphic.transform()).AddComponent<SpriteRenderer>();
            graphic.SetActive(false);
            auto& block = root.AddComponent<Block>();
            block.randomlyRotate = randomlyRotate;
            block.shield = templateShield;
            block.healthLevelRequirements = requirements;
            block.lvSprites = looks;
            block.mainSprites = {&look};
            block.colorSprites = {&colour};
            block.graphic = &graphic;
            block.breakEffect = &breakEffect;
            block.breakEffectMute = &muteEffect;
        }};

    // Look `h - 1` belongs to health `h`, so five looks cover healths 1 to 5. The controller
    // starts in classic mode with the game running, and Survival tests switch `classicMode` off
    // themselves.
    void SetUp() override {
        for (int h = 1; h <= 5; ++h) {
            auto sprite = std::make_shared<SpriteAsset>();
            sprite->name = "look " + std::to_string(h);
            looks.push_back(sprite);
        }
        e.scene().CreateObject("Save").AddComponent<SaveManager>();
        controller = &e.scene().CreateObject("Game").AddComponent<GameManager>();
        controller->classicMode = true;
        controller->gameEnded = false;
    }

    // A set-up block: spawned, and one frame stepped so its set-up has run.
    Block& SpawnBlock(Vector3 at = {}, Rotation rotation = {}) {
        // Health, look and worth are only there after the step. A test that must change the block
        // before its set-up runs spawns from the template directly instead.
        GameObject& object = e.scene().Spawn(blockTemplate, at, rotation);
        Block& block = *object.GetComponent<Block>();
        e.Step();
        return block;
    }

    // Gives the index of the look the block shows. A sprite outside the list gives -1, which can
    // never equal `health - 1` for a health of 1 or more, so a wrong look fails the comparison.
    static int LookIndex(const Block& block, const std::vector<Sprite>& looks) {
        const Sprite shown = block.mainSprites[0]->sprite;
        for (size_t i = 0; i < looks.size(); ++i)
            if (looks[i] == shown) return static_cast<int>(i);
        return -1;
    }
};

// ---- starting health, look and worth ----

struct TierCase {
    const char* name;
    // Tested from the last entry to the first, and the first one that the level reaches decides.
    // Entry `i` gives a highest health of `i + 2`, and no match gives 1. With {2, 3, 5, 7} at
    // level 4, 7 and 5 fail and 3 holds, so health runs from 1 to 3.
    std::vector<int> requirements;
    int level;
    int highestHealth;  // health is drawn from 1 up to this
};

class BlockTierTest : public BlockWorld, public ::testing::WithParamInterface<TierCase> {};

TEST_P(BlockTierTest, StartingHealthLookAndPointsFollowTheLevelTier) {
    const TierCase& c = GetParam();
    // Both values go in before the first spawn: the builder copies the thresholds and the block's
    // set-up reads the level.
    requirements = c.requirements;
    controller->currentLevel = c.level;

    std::set<int> seen;
    // If each health of a five-health tier is equally likely, the chance that 150 draws miss one
    // of them is far below one in a billion, so the final size check does not fail by bad luck.
    for (int i = 0; i < 150; ++i) {
        GameObject& object = e.scene().Spawn(blockTemplate, {});
        Block& block = *object.GetComponent<Block>();
        e.Step();
        const int h = static_cast<int>(block.health);
        ASSERT_EQ(block.health, static_cast<float>(h)) << "health holds whole numbers";
        ASSERT_GE(h, 1);
        ASSERT_LE(h, c.highestHealth);
        EXPECT_EQ(block.startingHealth(), block.health);
        EXPECT_EQ(LookIndex(block, looks), h - 1);
        // An unshielded block is worth three points for each point of health, so health 1 gives 3
        // and health 5 gives 15.
        EXPECT_EQ(block.points, 3 * h);
        seen.insert(h);
        // Clears the block without scoring, so the rounds do not pile up blocks in the scene.
        block.MuteDestroy();
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.highestHealth) << "every health of the tier turns up";
}

// The last argument turns each case's name into the test's suffix. GoogleTest needs these to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tiers, BlockTierTest,
                         ::testing::Values(TierCase{"BelowFirstThreshold", {2, 3, 5, 7}, 1, 1},
                                           TierCase{"AtFirstThreshold", {2, 3, 5, 7}, 2, 2},
                                           TierCase{"AtSecondThreshold", {2, 3, 5, 7}, 4, 3},
                                           TierCase{"AtThirdThreshold", {2, 3, 5, 7}, 6, 4},
                                           TierCase{"AtFourthThreshold", {2, 3, 5, 7}, 7, 5},
                                           TierCase{"WellAboveAll", {2, 3, 5, 7}, 40, 5},
                                           // Thresholds out of order: the highest tier is tested first and wins.
                                           TierCase{"HighestTierTestedFirst", {9, 9, 9, 1}, 1, 5},
                                           TierCase{"FirstHoldingTestWins", {9, 1, 9, 9}, 5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// With 500 draws over five healths, about 100 of each are expected, with a standard deviation near
// 9. The bounds of 60 and 140 lie more than four deviations out, wide enough for chance but too
// narrow for a clearly lopsided draw.
TEST_F(BlockWorld, TopTierDrawsEachHealthAboutEquallyOften) {
    controller->currentLevel = 7;
    std::map<int, int> counts;
    for (int i = 0; i < 500; ++i) {
        Block& block = SpawnBlock();
        ++counts[static_cast<int>(block.health)];
        block.MuteDestroy();
    }
    for (int h = 1; h <= 5; ++h) {
        EXPECT_GT(counts[h], 60) << "health " << h;
        EXPECT_LT(counts[h], 140) << "health " << h;
    }
}

// The shield swaps the rule for worth instead of adding to the tripled value. Health 1 is then
// worth 4 rather than 3, but health 2 is worth 5 rather than 6, so from there up a shielded block
// is worth less.
TEST_F(BlockWorld, AShieldAddsThreeInsteadOfTripling) {
    templateShield = true;
    controller->currentLevel = 7;
    std::set<int> seen;
    for (int i = 0; i < 150; ++i) {
        Block& block = SpawnBlock();
        const int h = static_cast<int>(block.health);
        EXPECT_EQ(block.points, h + 3) << "health " << h;
        seen.insert(h);
        block.MuteDestroy();
    }
    EXPECT_EQ(seen.size(), 5u);  // so the health-5 block is seen worth 8, not 15
}

// ---- damage and scoring ----

TEST_F(BlockWorld, OneDirectHitBreaksALevelOneBlockForTwoPoints) {
    // Level 1 lies below the lowest threshold, 2, so the health is certain to be 1 and the numbers
    // below need no luck.
    controller->currentLevel = 1;
    Block& block = SpawnBlock();
    ASSERT_EQ(block.health, 1.0f);
    ASSERT_EQ(block.points, 3);
    block.TakeDamage(1);
    EXPECT_EQ(controller->score, 0) << "damage alone breaks nothing; the frame's check does";
    // The block looks at its health during the frame. It scores its worth less one point for the
    // direct hit, 3 - 1 = 2.
    e.Step();
    EXPECT_EQ(controller->score, 2);
    EXPECT_EQ(breakEffects, 1);
    EXPECT_EQ(controller->blocksBrokenThisGame, 1);
    EXPECT_EQ(e.scene().Find("Block"), nullptr);
}

// Health 1 with a shield is worth 1 + 3 = 4, and the one direct hit takes a point off, leaving 3.
TEST_F(BlockWorld, AShieldedLevelOneBlockHitOnceAddsThree) {
    templateShield = true;
    controller->currentLevel = 1;
    Block& block = SpawnBlock();
    block.TakeDamage(1);
    e.Step();
    EXPECT_EQ(controller->score, 3);
}

// Each case adds up to three hits, just enough to use up health 3. With fewer the block would
// stand and nothing would be scored.
struct HitsCase {
    const char* name;
    int directHits;
    int indirectHits;
    int scored;  // a block worth 9 with health 3
};

// Runs the same block through different mixes of hits, so that only the kind of hit can change the
// score.
class BlockHitsTest : public BlockWorld, public ::testing::WithParamInterface<HitsCase> {};

TEST_P(BlockHitsTest, EveryDirectHitCostsAPoint) {
    const HitsCase& c = GetParam();
    Block& block = SpawnBlock();
    // Worth and health are overwritten after set-up has run, since set-up would otherwise replace
    // them with drawn values.
    block.points = 9;
    block.health = 3.0f;
    for (int i = 0; i < c.directHits; ++i) block.TakeDamage(1);
    for (int i = 0; i < c.indirectHits; ++i) block.TakeIndirectDamage(1);
    // Read before the step, because the block breaks in that step and must not be used afterwards.
    EXPECT_EQ(block.directHits(), c.directHits);
    e.Step();
    EXPECT_EQ(controller->score, c.scored);
}

// The score is 9 less the number of direct hits: three direct give 6, three indirect keep the full
// 9, and one direct with two indirect gives 8.
INSTANTIATE_TEST_SUITE_P(Hits, BlockHitsTest,
                         ::testing::Values(HitsCase{"ThreeDirect", 3, 0, 6}, HitsCase{"ThreeIndirect", 0, 3, 9},
                                           HitsCase{"OneDirectTwoIndirect", 1, 2, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// Health 1 less 3 is -2, so the break has to trigger on anything at or below zero, not just on
// zero itself. The points lost go by the number of hits and not by their strength: one hit of 3
// still costs one point, 3 - 1 = 2.
TEST_F(BlockWorld, ABigHitBreaksAllTheSameAndTheFadeMayGoBelowZero) {
    controller->currentLevel = 1;
    Block& block = SpawnBlock();
    block.TakeDamage(3);
    EXPECT_EQ(block.health, -2.0f);
    EXPECT_LE(block.colorSprites[0]->color.a, 0.0f);
    e.Step();
    EXPECT_EQ(controller->score, 2);
}

TEST_F(BlockWorld, HitsFadeTheFirstColourSpriteByHealthLeftAndKeepItsColour) {
    controller->currentLevel = 7;
    Block* block = nullptr;
    // Level 7 opens the tier up to health 5, so a fitting block soon turns up. In a tier that ends
    // at 3 this loop would never finish.
    while (!block) {  // a block of health 4 or 5, so two hits leave it standing
        Block& candidate = SpawnBlock();
        if (candidate.health >= 4.0f) {
            block = &candidate;
        } else {
            candidate.MuteDestroy();
        }
    }
    const float start = block->health;
    block->TakeDamage(1);
    block->TakeIndirectDamage(1);
    const engine::Color shown = block->colorSprites[0]->color;
    // Both kinds of hit count towards the fade. A block that began with 5 and took two hits shows
    // at 3 / 5 = 0.6, and one that began with 4 at 2 / 4 = 0.5.
    EXPECT_FLOAT_EQ(shown.a, (start - 2.0f) / start);
    // Alpha is put back to 1 so that only red, green and blue are compared with the template's
    // colour.
    EXPECT_EQ(shown.WithAlpha(1.0f), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    e.Step();
    EXPECT_NE(e.scene().Find("Block"), nullptr) << "health is left, so it stands";
}

TEST_F(BlockWorld, SurvivalBreaksScoreNothingButStillCountDownTheGroup) {
    controller->classicMode = false;
    controller->currentLevel = 1;
    GameObject& groupObject = e.scene().CreateObject("Group");
    auto& group = groupObject.AddComponent<MultiblockRotator>();
    // The count is set by hand, one break should bring it from 3 to 2, and the block joins the
    // group only through its `parent` field.
    group.numberOfPieces = 3;
    Block& block = SpawnBlock();
    block.parent = &group;
    block.TakeDamage(1);
    e.Step();
    EXPECT_EQ(controller->score, 0);
    // The group is told of the break in Survival too, although no points are given.
    EXPECT_EQ(group.numberOfPieces, 2);
    EXPECT_EQ(breakEffects, 1);
}

TEST_F(BlockWorld, ABlockWhoseGroupIsGoneStillBreaks) {
    controller->currentLevel = 1;
    GameObject& groupObject = e.scene().CreateObject("Group");
    Block& block = SpawnBlock();
    block.parent = &groupObject.AddComponent<MultiblockRotator>();
    // The group goes first and a frame passes, so by the time the block breaks its `parent` refers
    // to an object that no longer exists. The break still has to run to the end and score 3 - 1 =
    // 2.
    e.scene().Destroy(groupObject);
    e.Step();
    block.TakeDamage(1);
    e.Step();
    EXPECT_EQ(controller->score, 2);
}

// Neither `Destroy` nor `MuteDestroy` goes through the scoring break. They leave the score, the
// broken-block count and the group's count as they were, and differ only in which effect they
// spawn.
TEST_F(BlockWorld, QuietRemovalsGiveNoPointsAndLeaveTheGroupCountAlone) {
    controller->currentLevel = 1;
    auto& group = e.scene().CreateObject("Group").AddComponent<MultiblockRotator>();
    group.numberOfPieces = 2;
    Block& loud = SpawnBlock();
    Block& quiet = SpawnBlock();
    loud.parent = &group;
    quiet.parent = &group;
    loud.Destroy();
    quiet.MuteDestroy();
    // Both objects are looked up only after a frame, which is when the removals have taken effect.
    e.Step();
    EXPECT_EQ(controller->score, 0);
    EXPECT_EQ(group.numberOfPieces, 2);
    EXPECT_EQ(breakEffects, 1);
    EXPECT_EQ(muteEffects, 1);
    EXPECT_EQ(controller->blocksBrokenThisGame, 0);
    EXPECT_EQ(e.scene().Find("Block"), nullptr);
}

TEST_F(BlockWorld, ABlockBreaksOnlyOnceThoughHitAgainInItsLastFrame) {
    controller->currentLevel = 1;
    Block& block = SpawnBlock();
    block.TakeDamage(1);
    e.Step();
    ASSERT_EQ(controller->score, 2);
    // One more frame passes after the break, and neither the score nor the effect count may move
    // again.
    e.Step();
    EXPECT_EQ(controller->score, 2);
    EXPECT_EQ(breakEffects, 1);
}

// ---- movement and appearance ----

TEST_F(BlockWorld, SurvivalBlocksCreepDownEveryPhysicsStepAndClassicOnesStay) {
    // Counts physics steps, because a frame need not hold exactly one. The expected fall is worked
    // out from this count and not from the number of frames.
    struct StepCounter : engine::Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& counter = e.scene().CreateObject("Counter").AddComponent<StepCounter>();
    Block& classic = SpawnBlock(Vector3(1.0f, 3.0f, 0.5f));
    for (int i = 0; i < 30; ++i) e.Step();
    EXPECT_EQ(classic.transform().position(), Vector3(1.0f, 3.0f, 0.5f));

    // The same block is used for both halves, so switching the mode in mid-life must be enough to
    // set it moving.
    controller->classicMode = false;
    const int before = counter.steps;
    for (int i = 0; i < 60; ++i) e.Step();
    const int steps = counter.steps - before;
    // Keeps the check below from passing on a block that hardly had time to move. Fifty steps, for
    // example, lower it by 50 * 0.002 = 0.1.
    ASSERT_GT(steps, 40);
    const Vector3 p = classic.transform().position();
    EXPECT_NEAR(p.y, 3.0f - 0.002f * static_cast<float>(steps), 1e-4f);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.z, 0.5f);
}

TEST_F(BlockWorld, ASurvivalBlockCreepsFromItsFirstStepBeforeItShows) {
    controller->classicMode = false;
    GameObject& object = e.scene().Spawn(blockTemplate, Vector3(0.0f, 2.0f, 0.0f));
    Block& block = *object.GetComponent<Block>();
    // Set between the spawn and the first step so that it is in place when set-up runs, which
    // `SpawnBlock` would not allow.
    block.endlessMode = true;
    e.Step();
    e.Step();  // the first whole physics step falls in the second frame
    EXPECT_LT(object.transform().position().y, 2.0f);
    EXPECT_FALSE(block.graphic->activeSelf()) << "the graphic waits at least a frame or two";
}

TEST_F(BlockWorld, TheGraphicAppearsWithinThreeTenthsOfASecond) {
    // The starting values lie outside what a round can give at the low end and at the bottom, so
    // the first round replaces `earliest` and any wait raises `latest`.
    int earliest = 1000, latest = 0;
    for (int i = 0; i < 40; ++i) {
        GameObject& object = e.scene().Spawn(blockTemplate, {});
        Block& block = *object.GetComponent<Block>();
        int frame = 0;
        // The cap of 60 frames ends the loop if the graphic never appears, and the limit on
        // `latest` then fails the test instead of letting it hang.
        while (!block.graphic->activeSelf() && frame < 60) {
            e.Step();
            ++frame;
        }
        earliest = std::min(earliest, frame);
        latest = std::max(latest, frame);
        block.MuteDestroy();
        e.Step();
    }
    EXPECT_LE(latest, 20) << "0.3 s is 18 frames, after the set-up frame";
    EXPECT_LT(earliest, latest) << "the delay is drawn afresh for every block";
}

TEST_F(BlockWorld, ARandomlyTurnedBlockTakesAQuarterTurnInTheWorld) {
    randomlyRotate = true;
    std::set<int> angles;
    for (int i = 0; i < 60; ++i) {
        // Spawned at 30 degrees on purpose. If the turn were added to the starting rotation the
        // angles would be 30, 120 and so on, so multiples of 90 show that it replaces the world
        // rotation.
        Block& block = SpawnBlock({}, Rotation::Euler(30.0f));
        const float angle = block.transform().rotation().angle();
        const int rounded = static_cast<int>(std::lround(angle));
        EXPECT_NEAR(angle, static_cast<float>(rounded), 1e-3f);
        EXPECT_EQ(((rounded % 90) + 90) % 90, 0) << angle;
        // The remainder of a negative number is negative in C++, so 360 is added before the second
        // one. An angle of -90 becomes 270 and counts as the same turn.
        angles.insert(((rounded % 360) + 360) % 360);
        block.MuteDestroy();
    }
    EXPECT_EQ(angles, (std::set<int>{0, 90, 180, 270}));
}

TEST_F(BlockWorld, AnUnturnedBlockKeepsItsRotation) {
    // `randomlyRotate` is still false here, so the spawn rotation has to come through set-up
    // unchanged.
    Block& block = SpawnBlock({}, Rotation::Euler(30.0f));
    EXPECT_NEAR(block.transform().rotation().angle(), 30.0f, 1e-4f);
}

}  // namespace
