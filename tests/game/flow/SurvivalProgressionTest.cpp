// Survival: the block chance of each row, the tiers joining by level, the row trigger with its
// spawn checker, the end line's ray where only the first collider counts, and the pause.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/blocks/MultiblockRotator.h"
#include "game/blocks/SpawnCheck.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/RaycastHit2D.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::testing {
namespace {

// Flow tests in survival mode with a spawn checker and templates of known shape. Templates are
// told apart by address, so the helpers that make them return the same one on each call.
class SurvivalProgressionTest : public FlowTest {
protected:
    // The test's own callback runs last, so it can add to these settings or replace them. An empty
    // callback is skipped.
    void BuildSurvival(const std::function<void(GameManager&)>& configure = {}) {
        Build([&](GameManager& gm) {
            gm.classicMode = false;
            gm.spawnChecker = &checkerTemplate;
            gm.endlessSpawnTiers = {SpawnTier{1, {&SolidBlock()}}};
            if (configure) configure(gm);
        });
    }
    /// A one-health block with a real collider on its tagged root.
    const Template& SolidBlock() {
        // Looks the template up before adding it. Count compares addresses, so a second template
        // of the same name would never match the one in the spawn list.
        if (const Template* known = content.FindTemplate("Solid")) return *known;
        return content.AddTemplate("Solid", [](GameObject& root) {
            root.SetTag("Block");
            root.AddComponent<BoxCollider2D>().SetSize(Vector2(0.6f, 0.6f));
            Block& block = root.AddComponent<Block>();
            block.healthLevelRequirements = {100, 100, 100, 100};
            block.colorSprites.emplace_back(&root.AddComponent<SpriteRenderer>());
        });
    }
    /// A multiblock of two one-health pieces.
    const Template& GroupOfTwo() {
        if (const Template* known = content.FindTemplate("Group")) return *known;
        return content.AddTemplate("Group", [](GameObject& root) {
            auto& group = root.AddComponent<MultiblockRotator>();
            for (int i = 0; i < 2; ++i) {
                GameObject& piece = root.scene().CreateObject("Piece", &root.transform());
                piece.transform().SetLocalPosition(Vector3(0.3f * static_cast<float>(i), 0.0f));
                Block& block = piece.AddComponent<Block>();
                block.healthLevelRequirements = {100, 100, 100, 100};
                block.parent = &group;
                // Raised with each piece made, so the group's count equals its real number of
                // children. The group relies on that number to know when the last piece has gone.
                group.numberOfPieces += 1;
            }
        });
    }
    template <typename T>
    size_t Live() {
        return engine.scene().FindObjectsOfType<T>().size();
    }
    // Counts how often a template stands in the spawn list. Repeats matter, since the list may
    // hold the same address more than once.
    size_t Count(const Template* kind) const {
        const auto& list = controller->spawnList();
        return static_cast<size_t>(std::count(list.begin(), list.end(), kind));
    }

    Template checkerTemplate{"Spawn Checker", [](GameObject& root) { root.AddComponent<SpawnCheck>(); }};
};

TEST_F(SurvivalProgressionTest, RowChancesAreTenAtTheStartAndTwentyFiveFromLevelFive) {
    BuildSurvival();
    controller->StartGame();
    EXPECT_FLOAT_EQ(controller->percentChanceforBlock, 10.0f);

    struct Case {
        int level;
        float low, high;
    };
    // The bounds fit a draw between 5 and 10 times the level, held within 10 and 25. Level 3 gives
    // 15 to 30, cut to 25, and from level 5 on the low end has reached the cap, so the chance is
    // fixed.
    for (const Case c :
         {Case{1, 10, 10}, Case{2, 10, 20}, Case{3, 15, 25}, Case{4, 20, 25}, Case{5, 25, 25}, Case{9, 25, 25}}) {
        SCOPED_TRACE(c.level);
        for (int draw = 0; draw < 20; ++draw) {
            controller->currentLevel = c.level;
            controller->BuildEndless();
            EXPECT_GE(controller->percentChanceforBlock, c.low);
            EXPECT_LE(controller->percentChanceforBlock, c.high);
        }
    }
}

TEST_F(SurvivalProgressionTest, TiersJoinTheSpawnListOnTheLevelStepThatReachesThem) {
    Template second{"Second", {}};
    Template third{"Third", {}};
    Template passed{"Passed", {}};
    // The tiers are added out of order, 3 before 2, so the test shows that the level number
    // decides when a tier joins and not its place in the list. Level 0 lies below the first level,
    // so no level step ever reaches that tier.
    BuildSurvival([&](GameManager& gm) {
        gm.endlessSpawnTiers.push_back(SpawnTier{3, {&third}});
        gm.endlessSpawnTiers.push_back(SpawnTier{2, {&second}});
        gm.endlessSpawnTiers.push_back(SpawnTier{0, {&passed}});
    });
    controller->StartGame();
    // The first tier joins at the start, and its first template once more.
    EXPECT_EQ(Count(&SolidBlock()), 2u);
    EXPECT_EQ(Count(&second), 0u);

    // Steps until the level rises, at most 70 frames. The final comparison also fails if the level
    // jumps past 2, which would hide the state checked next.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 70 && controller->currentLevel < 2; ++i) engine.Step();
        return controller->currentLevel == 2;
    }());
    EXPECT_EQ(Count(&second), 1u);
    EXPECT_EQ(Count(&third), 0u);

    for (int i = 0; i < 70 && controller->currentLevel < 3; ++i) engine.Step();
    ASSERT_EQ(controller->currentLevel, 3);
    EXPECT_EQ(Count(&third), 1u);
    // Checked at the end, after the start and two level steps have each had the chance to add it.
    EXPECT_EQ(Count(&passed), 0u);
}

TEST_F(SurvivalProgressionTest, TheRowTriggerLaysTheNextRowWhenTheCheckerReachesItsHeight) {
    BuildSurvival([](GameManager& gm) {
        // A row every level chance 100 would give: every point holds a block.
        gm.endlessTimePerStage = 1000.0f;
    });
    // The long stage time set above keeps the level from rising during the eight seconds or so
    // that follow, so the next row is the checker's doing.
    controller->StartGame();
    // A Ref turns false once its object is destroyed, which the test uses further down. A plain
    // pointer would be left dangling there.
    Ref<GameObject> first = controller->liveSpawnChecker();
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->transform().position().y, 5.6f);
    EXPECT_FLOAT_EQ(first->transform().position().x, -2.5f);
    const size_t firstRow = Blocks().size();
    ASSERT_GT(firstRow, 0u);

    // 0.75 units at 0.002 a physics step: 375 steps, 7.5 s.
    for (int i = 0; i < 60 * 7; ++i) engine.Step();
    EXPECT_EQ(controller->liveSpawnChecker(), first.get());
    // Allows one more second for the remaining 0.05 units and stops as soon as the controller has
    // a different checker.
    for (int i = 0; i < 60 && controller->liveSpawnChecker() == first.get(); ++i) engine.Step();
    // Objects leave at the end of a frame, so one extra step makes sure the old checker is really
    // gone before the Ref is read.
    engine.Step();
    EXPECT_FALSE(first) << "the checker that reached its height is removed";
    GameObject* next = controller->liveSpawnChecker();
    ASSERT_NE(next, nullptr);
    // The tolerance leaves room for the few steps of 0.002 that the new checker may already have
    // made.
    EXPECT_NEAR(next->transform().position().y, 5.6f, 0.01f);
    EXPECT_GT(Blocks().size(), firstRow);
}

TEST_F(SurvivalProgressionTest, OnlyTheFirstColliderAlongTheEndLineCounts) {
    BuildSurvival();
    controller->StartGame();
    engine.Step();
    ASSERT_FALSE(controller->gameEnded);

    // A block on the line, with something untagged lying on the line to its left.
    Block* block = Blocks().front();
    GameObject& shelter = engine.scene().CreateObject("Shelter");
    // The shelter covers heights -1.65 to -1.35, and the block placed below covers -1.6 to -1.0. A
    // level line between -1.6 and -1.35 meets both, with the shelter further left.
    shelter.transform().SetPosition(Vector2(-2.0f, -1.5f));
    shelter.AddComponent<BoxCollider2D>().SetSize(Vector2(0.3f, 0.3f));
    block->transform().SetPosition(Vector2(1.0f, -1.3f));
    for (int i = 0; i < 3; ++i) engine.Step();
    EXPECT_FALSE(controller->gameEnded);
    // The ray does hit something, so the game goes on because of what it hit and not because it
    // missed.
    EXPECT_TRUE(static_cast<bool>(controller->EndlessCheckRay()));

    // Once the shelter is gone, the block ends the game in that frame.
    engine.scene().Destroy(shelter);
    engine.Step();  // removed at the end of this frame
    engine.Step();
    EXPECT_TRUE(controller->gameEnded);
    EXPECT_EQ(controller->endCause, "line");
}

TEST_F(SurvivalProgressionTest, AnEmptyEndLineEndsNothing) {
    BuildSurvival();
    controller->StartGame();
    for (int i = 0; i < 30; ++i) engine.Step();
    // After half a second the rows are still high above the line, so the ray meets no collider and
    // its result converts to false.
    EXPECT_FALSE(static_cast<bool>(controller->EndlessCheckRay()));
    EXPECT_FALSE(controller->gameEnded);
}

TEST_F(SurvivalProgressionTest, WhilePausedNothingCreepsTheLevelStandsAndTheScoreHolds) {
    BuildSurvival();
    controller->StartGame();
    // Runs for half a second first, so the creep is under way when the pause sets in.
    for (int i = 0; i < 30; ++i) engine.Step();
    const GameObject* checker = controller->liveSpawnChecker();
    const float checkerY = checker->transform().position().y;
    const float blockY = Blocks().front()->transform().position().y;
    const int level = controller->currentLevel;
    const int score = controller->score;

    engine.time.timeScale = 0.0f;
    // Three seconds of frames. Unpaused, the checker would sink by about 150 * 0.002 = 0.3 units
    // in that time, far more than the float comparison lets pass.
    for (int i = 0; i < 180; ++i) engine.Step();
    EXPECT_FLOAT_EQ(checker->transform().position().y, checkerY);
    EXPECT_FLOAT_EQ(Blocks().front()->transform().position().y, blockY);
    EXPECT_EQ(controller->currentLevel, level);
    EXPECT_EQ(controller->score, score);
}

TEST_F(SurvivalProgressionTest, TheNextGameWatchesOnlyItsOwnChecker) {
    BuildSurvival();
    controller->StartGame();
    // Held as a Ref, so the test can see the checker's destruction after the end.
    Ref<GameObject> old = controller->liveSpawnChecker();
    controller->EndGame();
    engine.Step();
    // Nothing watches the old checker any more, so it goes with the field.
    EXPECT_FALSE(old);
    controller->StartGame();
    EXPECT_NE(controller->liveSpawnChecker(), nullptr);
}

TEST_F(SurvivalProgressionTest, GamesLeaveNoGroupsOrCheckersBehind) {
    BuildSurvival([&](GameManager& gm) { gm.endlessSpawnTiers = {SpawnTier{1, {&GroupOfTwo()}}}; });
    size_t objectsAfterFirstGame = 0;
    for (int game = 0; game < 3; ++game) {
        SCOPED_TRACE(game);
        controller->StartGame();
        // A checker needs about 7.5 s to reach its height, so 20 s take the game through two
        // changes of checker.
        for (int frame = 0; frame < 60 * 20; ++frame) {  // 20 s: a few rows
            engine.Step();
            // Checked in every frame, so a moment with no checker, or with the old and the new one
            // together, fails as well.
            ASSERT_EQ(Live<SpawnCheck>(), 1u) << "a spent checker goes when its row is laid, frame " << frame;
        }
        ASSERT_GT(Live<MultiblockRotator>(), 0u);
        controller->EndGame();
        engine.Step();

        // The pieces went silently, so their groups never counted down: the end takes them.
        EXPECT_EQ(Live<MultiblockRotator>(), 0u);
        EXPECT_EQ(Live<SpawnCheck>(), 0u);
        // The first game sets the baseline, so objects that it creates once and keeps don't count
        // as left behind. Only growth from one game to the next does.
        if (game == 0)
            objectsAfterFirstGame = engine.scene().objectCount();
        else
            EXPECT_EQ(engine.scene().objectCount(), objectsAfterFirstGame);
    }
}

}  // namespace
}  // namespace game::testing
