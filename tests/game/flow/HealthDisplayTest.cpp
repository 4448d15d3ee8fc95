/*
 * Checks the row of health nodes: which ones are shown, how many are counted, and which effects
 * play. Most cases call the display directly, and the last goes through the controller. The
 * display keeps its count apart from the nodes' visibility, so the two are checked separately;
 * they may differ when the row is short or after an instant kill. Effects record their position in
 * two logs, one for shown and one for broken nodes.
 */
#include "game/flow/HealthDisplay.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/puck/PlayfieldFixture.h"

namespace game::testing {
namespace {

class HealthDisplayTest : public PlayfieldTest {
protected:
    // Builds a row of hidden nodes and links the display to the controller. Node i stands at x =
    // i, so the x of a logged effect tells which node it played on. A row shorter than the usual 8
    // tests counts that run past its end.
    void BuildDisplay(int nodes = 8) {
        Build([&](GameManager& gm) {
            GameObject& root = engine.scene().CreateObject("Health Display");
            display = &root.AddComponent<HealthDisplay>();
            for (int i = 0; i < nodes; ++i) {
                GameObject& node = engine.scene().CreateObject("Node", &root.transform());
                node.transform().SetPosition(Vector2(static_cast<float>(i), -6.0f));
                node.SetActive(false);
                display->healthNodes.emplace_back(&node);
            }
            display->newHealthNodeEffect = &CountingEffect("New Node", shown);
            display->breakHealthNodeEffect = &CountingEffect("Broken Node", broken);
            gm.healthDisplay = display;
        });
    }
    bool Shown(int i) const { return display->healthNodes[static_cast<size_t>(i)]->activeSelf(); }
    std::vector<bool> Row() const {
        std::vector<bool> row;
        for (size_t i = 0; i < display->healthNodes.size(); ++i) row.push_back(Shown(static_cast<int>(i)));
        return row;
    }

    // Owned by the scene and null until BuildDisplay has run.
    HealthDisplay* display = nullptr;
    SpawnLog shown;
    SpawnLog broken;
};

// The first node shows inside StartGame, the others at 0.1 s and 0.2 s. The checks fall at 0.05,
// 0.12 and 0.22 s, clear of the deadlines so frame rounding can't decide them.
TEST_F(HealthDisplayTest, ANewGameShowsThreeNodesOneTenthOfASecondApart) {
    BuildDisplay();
    display->StartGame();
    EXPECT_TRUE(Shown(0)) << "the first node shows at once";
    EXPECT_FALSE(Shown(1));

    Run(0.05f);
    EXPECT_FALSE(Shown(1));
    Run(0.07f);  // 0.12 s
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    Run(0.1f);  // 0.22 s
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(3));

    EXPECT_EQ(display->shownCount(), 3);
    ASSERT_EQ(shown.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(shown.at[static_cast<size_t>(i)].x, static_cast<float>(i)) << "effect on node " << i;
}

TEST_F(HealthDisplayTest, LossesBreakTheNodesFromTheTopDownAndStopAtNone) {
    BuildDisplay();
    display->StartGame();
    // The third node appears at 0.2 s, so the row is complete before the first loss.
    Run(0.3f);

    // The expected count is also the index of the node just broken: going from 3 to 2 breaks node
    // 2.
    for (int expected = 2; expected >= 0; --expected) {
        display->LoseHealth();
        EXPECT_FALSE(Shown(expected));
        EXPECT_EQ(display->shownCount(), expected);
        EXPECT_FLOAT_EQ(broken.at.back().x, static_cast<float>(expected));
    }
    display->LoseHealth();
    EXPECT_EQ(display->shownCount(), 0);
    EXPECT_EQ(broken.count(), 3) << "a loss with no node counted does nothing";
    EXPECT_EQ(Row(), std::vector<bool>(8, false));
}

// Only two of the eight nodes are shown when the kill comes, so the eight breaks can't come from
// the count.
TEST_F(HealthDisplayTest, InstantKillBreaksEveryNodeButKeepsTheCount) {
    BuildDisplay();
    display->GainHealth();
    display->GainHealth();

    display->InstantKill();

    EXPECT_EQ(broken.count(), 8) << "every node plays the break, shown or not";
    EXPECT_EQ(Row(), std::vector<bool>(8, false));
    EXPECT_EQ(display->shownCount(), 2);

    // The count restarts and the first node shows at once, giving 1 rather than 3, since no time
    // has passed for the others.
    display->StartGame();
    EXPECT_EQ(display->shownCount(), 1) << "only a new game resets the count";
}

// Four gains on a row of two count to 4 but show only nodes 0 and 1.
TEST_F(HealthDisplayTest, CountsPastTheEndOfTheRowWithoutTouchingANode) {
    BuildDisplay(2);
    for (int i = 0; i < 4; ++i) display->GainHealth();
    EXPECT_EQ(display->shownCount(), 4);
    EXPECT_EQ(shown.count(), 2) << "no node, no effect";

    // Losing what was never shown must not reach past the row either.
    display->LoseHealth();
    // The two losses take the count from 4 to 2 and concern indices 3 and 2, which have no node.
    // The next one, from 2 to 1, is the first to break a real node, index 1.
    display->LoseHealth();
    EXPECT_EQ(broken.count(), 0);
    EXPECT_TRUE(Shown(1));
    display->LoseHealth();
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(display->shownCount(), 1);
}

TEST_F(HealthDisplayTest, TheControllerGainsHealthUpToEight) {
    BuildDisplay();
    controller->StartGame();
    Run(0.3f);
    ASSERT_EQ(controller->health, 3);

    // 3 and 4 make 7, which fills indices 0 to 6 and leaves node 7 hidden.
    for (int i = 0; i < 4; ++i) controller->GainHealth();
    EXPECT_EQ(controller->health, 7);
    EXPECT_FALSE(Shown(7));

    controller->GainHealth();
    EXPECT_EQ(controller->health, 8);
    EXPECT_TRUE(Shown(7)) << "the eighth node shows with its effect";
    // Kept to show that a gain at the limit doesn't play the effect again.
    const int effects = shown.count();

    controller->GainHealth();
    EXPECT_EQ(controller->health, 8);
    EXPECT_EQ(display->shownCount(), 8);
    EXPECT_EQ(shown.count(), effects);
}

}  // namespace
}  // namespace game::testing
