// What serves the layouts: multiblock groups and their count, spinners, the Survival row
// trigger's creep, and node markers that vanish in play.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/blocks/MultiblockRotator.h"
#include "game/blocks/NodeEditor.h"
#include "game/blocks/Rotator.h"
#include "game/blocks/SpawnCheck.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/game/blocks/HazardFixture.h"

namespace game::testing {
namespace {

// One template serves groups of every shape: its builder reads the three group fields while Spawn
// runs, and SpawnGroup writes them just before. A field changed later has no effect on groups
// already spawned.
class BlockGroupsTest : public HazardTest {
protected:
    // A group of `pieces` one-health blocks in a row under a root that counts `count`.
    MultiblockRotator& SpawnGroup(int pieces, int count, bool canBeRotated = false, Rotation rotation = {}) {
        groupPieces = pieces;
        groupCount = count;
        groupTurns = canBeRotated;
        GameObject& root = engine.scene().Spawn(groupTemplate, Vector3(0.0f, 0.0f), rotation);
        return *root.GetComponent<MultiblockRotator>();
    }
    // The list is made anew on each call and holds raw pointers, so fetch it again after a step in
    // which pieces may have been destroyed.
    std::vector<Block*> Pieces(const MultiblockRotator& group) {
        return group.gameObject().GetComponentsInChildren<Block>();
    }

    int groupPieces = 2;
    int groupCount = 2;
    bool groupTurns = false;
    Template groupTemplate{"Group", [this](GameObject& root) {
                               auto& group = root.AddComponent<MultiblockRotator>();
                               // The count is set apart from the number of pieces built below,
                               // which lets a test make the two disagree.
                               group.numberOfPieces = groupCount;
                               group.canBeRotated = groupTurns;
                               for (int i = 0; i < groupPieces; ++i) {
                                   GameObject& piece = engine.scene().CreateObject("Piece", &root.transform());
                                   piece.transform().SetLocalPosition(Vector3(0.7f * static_cast<float>(i), 0.0f));
                                   piece.SetTag("Block");
                                   auto& block = piece.AddComponent<Block>();
                                   // The requirements lie far above the levels played here, so
                                   // set-up gives each piece a single health and one TakeDamage(1)
                                   // breaks it.
                                   block.healthLevelRequirements = {100, 100, 100, 100};
                                   // The link to the group is what lets a breaking piece lower
                                   // numberOfPieces.
                                   block.parent = &group;
                               }
                           }};
};

TEST_F(BlockGroupsTest, AGroupGoesOnTheFrameItsLastPieceBreaks) {
    // A Ref turns false once its target is destroyed, so the group can still be asked about after
    // it is gone, which a plain pointer would not allow.
    Ref<MultiblockRotator> group = &SpawnGroup(3, 3);
    engine.Step();
    std::vector<Block*> pieces = Pieces(*group);
    ASSERT_EQ(pieces.size(), 3u);
    pieces[0]->TakeDamage(1);
    pieces[1]->TakeDamage(1);
    Steps(2);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->numberOfPieces, 1);
    // The earlier list still names the two broken pieces, so the survivor is looked up again and
    // is now at index 0.
    Pieces(*group)[0]->TakeDamage(1);
    Steps(2);
    EXPECT_FALSE(group);
}

TEST_F(BlockGroupsTest, ACountTooHighKeepsTheEmptyGroup) {
    Ref<MultiblockRotator> group = &SpawnGroup(2, 3);
    engine.Step();
    for (Block* piece : Pieces(*group)) piece->TakeDamage(1);
    Steps(3);
    ASSERT_TRUE(group);
    EXPECT_TRUE(Pieces(*group).empty());
    // Two breaks take the count from 3 to 1. The group goes by its count and not by its children,
    // so it outlives its last piece.
    EXPECT_EQ(group->numberOfPieces, 1);
}

TEST_F(BlockGroupsTest, ACountOfZeroRemovesTheGroupWithItsPiecesOnItsFirstFrame) {
    Ref<MultiblockRotator> group = &SpawnGroup(2, 0);
    // The piece has to be taken before the step, since afterwards there is no group left to
    // search.
    Ref<Block> piece = Pieces(*group)[0];
    engine.Step();
    EXPECT_FALSE(group);
    EXPECT_FALSE(piece);
}

TEST_F(BlockGroupsTest, PiecesRemovedWithoutBreakingDoNotCountDown) {
    Ref<MultiblockRotator> group = &SpawnGroup(2, 2);
    engine.Step();
    // MuteDestroy takes a piece away without the break that counts down, so the count stays at 2
    // and the group remains.
    for (Block* piece : Pieces(*group)) piece->MuteDestroy();
    Steps(3);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->numberOfPieces, 2);
}

TEST_F(BlockGroupsTest, ATurningGroupTakesAQuarterTurnReplacingItsOwn) {
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        // The group starts at 30 degrees to tell replacing from adding: a quarter turn added on
        // top would give 120, which is 30 away from the nearest multiple of 90.
        MultiblockRotator& group = SpawnGroup(1, 1, true, Rotation::Euler(30.0f));
        engine.Step();
        const float angle = group.transform().rotation().angle();
        const int quarter = static_cast<int>(std::lround(angle / 90.0f));
        EXPECT_NEAR(angle, 90.0f * static_cast<float>(quarter), 1e-3f);
        // Adding 4 before the remainder folds negative angles in with positive ones: -90 gives
        // quarter -1 and lands on 3, the same as 270.
        seen.insert((quarter + 4) % 4);
    }
    // If the four turns are equally likely, forty draws miss one of them about once in 25,000
    // runs.
    EXPECT_EQ(seen.size(), 4u);

    MultiblockRotator& still = SpawnGroup(1, 1, false, Rotation::Euler(30.0f));
    engine.Step();
    EXPECT_NEAR(still.transform().rotation().angle(), 30.0f, 1e-3f);
}

TEST_F(BlockGroupsTest, ARotatorSpinsBySpeedAndDrawnDirectionInGameTime) {
    struct Case {
        float speed;
        bool randomDirection;
    };
    for (const Case c : {Case{90.0f, false}, Case{-90.0f, false}, Case{90.0f, true}, Case{-90.0f, true}}) {
        SCOPED_TRACE(c.speed);
        SCOPED_TRACE(c.randomDirection);
        GameObject& object = engine.scene().CreateObject("Spinner");
        auto& rotator = object.AddComponent<Rotator>();
        rotator.speed = c.speed;
        rotator.randomDirection = c.randomDirection;
        engine.Step();  // set-up and the first turn
        const float before = object.transform().rotation().angle();
        Steps(30);
        const float turned = object.transform().rotation().angle() - before;
        // A drawn direction of 0 means that no draw was made, and the speed then counts with its
        // own sign.
        const float way = c.randomDirection ? static_cast<float>(rotator.drawnDirection()) : 1.0f;
        if (c.randomDirection) {
            EXPECT_TRUE(rotator.drawnDirection() == 1 || rotator.drawnDirection() == -1);
        } else {
            EXPECT_EQ(rotator.drawnDirection(), 0);
        }
        // Thirty steps make half a second, so a speed of 90 turns the spinner by 45 degrees, and
        // by -45 if the drawn direction is -1.
        EXPECT_NEAR(turned, c.speed * way * 0.5f, 0.05f);
        engine.scene().Destroy(object);
    }
}

TEST_F(BlockGroupsTest, ARotatorStandsStillWhilePaused) {
    GameObject& object = engine.scene().CreateObject("Spinner");
    object.AddComponent<Rotator>().speed = 90.0f;
    engine.Step();
    const float before = object.transform().rotation().angle();
    engine.time.timeScale = 0.0f;
    Steps(30);
    EXPECT_FLOAT_EQ(object.transform().rotation().angle(), before);
}

// Counts physics steps, to compare the checker's creep with them.
struct StepCounter : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST_F(BlockGroupsTest, TheSpawnCheckerCreepsDownTwoThousandthsPerPhysicsStepInEitherMode) {
    for (const bool classic : {true, false}) {
        SCOPED_TRACE(classic);
        controller->classicMode = classic;
        GameObject& checker = engine.scene().CreateObject("Spawn Checker");
        checker.transform().SetPosition(Vector2(1.0f, 5.5f));
        checker.AddComponent<SpawnCheck>();
        auto& counter = engine.scene().CreateObject("Counter").AddComponent<StepCounter>();
        Steps(90);
        // Enough physics steps must have run for the creep to stand out: fifty of them move the
        // checker by 0.1, a thousand times the tolerance below.
        ASSERT_GT(counter.steps, 50);
        // Frames and physics steps need not match one to one, so the expected drop comes from the
        // counter. Sixty counted steps, for example, put the checker at 5.5 - 0.12 = 5.38.
        EXPECT_NEAR(checker.transform().position().y, 5.5f - 0.002f * static_cast<float>(counter.steps), 1e-4f);
        EXPECT_FLOAT_EQ(checker.transform().position().x, 1.0f);

        const float y = checker.transform().position().y;
        engine.time.timeScale = 0.0f;
        Steps(30);
        EXPECT_FLOAT_EQ(checker.transform().position().y, y);
        // Time has to run again before the second round of the loop, which would otherwise count
        // no steps.
        engine.time.timeScale = 1.0f;
        engine.scene().Destroy(checker);
        engine.scene().Destroy(counter.gameObject());
    }
}

TEST_F(BlockGroupsTest, ANodeMarkerShowsNothingInPlay) {
    GameObject& node = engine.scene().CreateObject("Node");
    auto& marker = node.AddComponent<SpriteRenderer>();
    node.AddComponent<NodeEditor>().spriteToDelete = &marker;
    // Checked before the first step, so it is the node's start in play that hides the marker.
    EXPECT_TRUE(marker.enabled());
    engine.Step();
    EXPECT_FALSE(marker.enabled());
}

}  // namespace
}  // namespace game::testing
