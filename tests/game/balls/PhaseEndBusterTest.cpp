// What a ball leaves when it stops phasing: five to the block it touches, or nothing after a
// quarter of a second.

#include <gtest/gtest.h>

#include "game/balls/PhaseEndBuster.h"
#include "tests/game/blocks/HazardFixture.h"

namespace game::testing {
namespace {

class PhaseEndBusterTest : public HazardTest {
protected:
    Ref<GameObject> Leave(Vector2 at) { return &engine.scene().Spawn(busterTemplate, at); }

    Template busterTemplate{"Buster", [this](GameObject& root) {
                                Body(root, 0.2f, 0.0f);
                                root.AddComponent<PhaseEndBuster>();
                            }};
};

TEST_F(PhaseEndBusterTest, TheBlockItTouchesTakesExactlyFive) {
    Block& block = BlockAt({0.0f, 0.0f}, {0.6f, 0.6f}, 12.0f);
    SetUpBlocks();
    Ref<GameObject> buster = Leave({0.1f, 0.1f});
    Steps(3);
    EXPECT_FALSE(buster);
    Steps(30);
    EXPECT_FLOAT_EQ(block.health, 7.0f);
    // A direct hit, counted against the block's worth.
    EXPECT_EQ(block.directHits(), 1);
}

TEST_F(PhaseEndBusterTest, TwoBlocksTouchedAtOnceOnlyOneIsHit) {
    Block& left = BlockAt({-0.3f, 0.0f}, {0.6f, 0.6f}, 12.0f);
    Block& right = BlockAt({0.3f, 0.0f}, {0.6f, 0.6f}, 12.0f);
    SetUpBlocks();
    Leave({0.0f, 0.0f});
    Steps(30);
    EXPECT_FLOAT_EQ(left.health + right.health, 19.0f);
}

TEST_F(PhaseEndBusterTest, TouchingNoBlockItVanishesAQuarterSecondAfterItsFirstFrame) {
    StaticBox("Untagged", {0.0f, -0.3f}, {3.0f, 0.3f});  // a wall it touches at once
    Block& far = BlockAt({2.0f, 2.0f}, {0.6f, 0.6f}, 12.0f);
    SetUpBlocks();
    Ref<GameObject> buster = Leave({0.0f, 0.0f});
    engine.Step();  // its first frame: the clock starts
    const float born = engine.time.time();
    ASSERT_TRUE(StepUntil([&] { return !buster; }, 60));
    EXPECT_NEAR(engine.time.time() - born, 0.25f, 1.5f / 60.0f);
    EXPECT_FLOAT_EQ(far.health, 12.0f);
}

}  // namespace
}  // namespace game::testing
