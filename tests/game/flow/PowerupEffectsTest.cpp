// The controller's powerup effects by number: one search of the balls per call, the puck's
// shift, slow motion and the gun; pickups with two effects apply them in flag order.

#include <gtest/gtest.h>

#include "game/audio_fx/TimeManager.h"
#include "game/blocks/Powerup.h"
#include "game/puck/Puck.h"
#include "game/puck/PuckDragInput.h"
#include "platform/core/Time.h"
#include "tests/game/balls/SplitBallFixture.h"

namespace game::testing {
namespace {

// Adds the owners of the other effects to the split-ball scene: a puck with its drag input, and a
// time manager. The controller exists by the time AddToScene runs, since the time manager is
// linked to it there.
class PowerupEffectsTest : public SplitBallTest {
protected:
    void AddToScene(Scene& scene) override {
        GameObject& puckObject = scene.CreateObject("Puck");
        puckObject.AddComponent<Rigidbody2D>().SetKinematic(true);
        puck = &puckObject.AddComponent<Puck>();
        // Three modes with only the first one's collider active, matching the starting mode 0. The
        // shift test needs another mode to move to.
        for (int i = 0; i < 3; ++i) {
            GameObject& shape = scene.CreateObject("Mode Collider", &puckObject.transform());
            shape.SetActive(i == 0);
            puck->puckModes.push_back(PuckMode{&shape, nullptr, nullptr});
        }
        input = &puckObject.AddComponent<PuckDragInput>();
        input->gunPointSprite = &puckObject.AddComponent<SpriteRenderer>();
        // Starts hidden, so that a visible sprite can only mean the gun powerup ran.
        input->gunPointSprite->SetEnabled(false);
        input->gunPowerupTime = 5.0f;

        timeManager = &scene.CreateObject("Time").AddComponent<TimeManager>();
        controller->timeManager = timeManager;
    }

    int PhasingBalls() {
        int n = 0;
        for (Ball* ball : Balls()) n += ball->isPhasing() ? 1 : 0;
        return n;
    }

    Puck* puck = nullptr;
    PuckDragInput* input = nullptr;
    TimeManager* timeManager = nullptr;
};

// Each ball is replaced by four, so 3 become 12. If the same call went on to the new children,
// there would be 48.
TEST_F(PowerupEffectsTest, ASplitSplitsEveryBallOnceAndNotTheNewOnes) {
    for (float x : {-1.0f, 0.0f, 1.0f}) SpawnBall({x, 0.0f});
    engine.Step();
    controller->Powerup(1);
    engine.Step();
    EXPECT_EQ(Balls().size(), 12u);
}

// The first call turns 1 ball into 4 and the second turns those into 16. The parent is still in
// the scene until the frame ends; splitting it again would add 4 more and give 20.
TEST_F(PowerupEffectsTest, TwoSplitsInOneFrameSplitTheChildrenButNotTheGoneParentAgain) {
    SpawnBall();
    engine.Step();
    controller->Powerup(1);
    controller->Powerup(1);
    engine.Step();
    EXPECT_EQ(Balls().size(), 16u);
}

TEST_F(PowerupEffectsTest, ASplitSplitsOnlyTheBallsWhoseChildrenFitUnderTheBound) {
    // Each ball here splits into four: three more balls in play.
    struct Case {
        int bound;
        int balls;
        size_t after;
    };
    const Case cases[] = {
        {12, 3, 12},  // every child fits, to the last
        {11, 3, 9},   // the third ball's children would pass it: that ball stays whole
        {3, 3, 3},    // at the bound: nothing splits
        {2, 3, 3},    // past a bound lowered meanwhile: nothing splits, and no ball is taken away
    };
    // With bound 11 and 3 balls, the first split makes 6 in play and the second 9. The third would
    // make 12, so that ball stays: 4 + 4 + 1 = 9.
    for (const Case& c : cases) {
        for (Ball* ball : Balls()) ball->BreakBall();
        // Lets the broken balls leave the scene before the next case spawns its own, or they would
        // be counted with them.
        engine.Step();
        controller->maxBallsInPlay = c.bound;
        // Spawning directly isn't held to the bound, which is how the last case gets 3 balls under
        // a bound of 2.
        for (int i = 0; i < c.balls; ++i) SpawnBall({static_cast<float>(i) - 1.0f, 0.0f});
        engine.Step();
        controller->Powerup(1);
        engine.Step();
        EXPECT_EQ(Balls().size(), c.after) << "bound " << c.bound << ", " << c.balls << " balls";
    }
}

TEST_F(PowerupEffectsTest, ASplitStormLevelsOffAtTheBoundAndThenSpawnsNothing) {
    controller->maxBallsInPlay = 40;
    SpawnBall();
    engine.Step();
    size_t before = 1;
    // From 16 balls there is room for 24 more at three a split, so 8 balls split and 8 stay whole:
    // 8 * 4 + 8 = 40.
    for (const size_t after : {4u, 16u, 40u, 40u, 40u}) {
        const size_t objectsBefore = engine.scene().objectCount();
        controller->Powerup(1);
        // At the bound every ball is passed over before anything is made.
        if (before == 40u) {
            EXPECT_EQ(engine.scene().objectCount(), objectsBefore);
        }
        engine.Step();
        EXPECT_EQ(Balls().size(), after) << "after a split of " << before << " balls";
        before = after;
    }
}

TEST_F(PowerupEffectsTest, APhaseReachesEveryBallAndWithoutBallsDoesNothing) {
    controller->Powerup(3);
    engine.Step();
    EXPECT_TRUE(Balls().empty());

    SpawnBall({-1.0f, 0.0f});
    SpawnBall({1.0f, 0.0f});
    engine.Step();
    controller->Powerup(3);
    // Read without a step in between: the phase takes hold within the call itself.
    EXPECT_EQ(PhasingBalls(), 2);
}

// The split has to come first and the phase has to search for the balls anew. A phase working from
// the balls found before the split would miss the four children.
TEST_F(PowerupEffectsTest, APickupThatSplitsAndPhasesPhasesTheSplitChildren) {
    SpawnBall();
    engine.Step();
    Template pickupTemplate{"Pickup", [](GameObject& root) {
                                auto& pickup = root.AddComponent<Powerup>();
                                pickup.multiply = true;
                                pickup.phase = true;
                            }};
    // The pickup is activated by hand, so no ball or puck has to touch it.
    engine.scene().Spawn(pickupTemplate, Vector3(0.0f, 3.0f)).GetComponent<Powerup>()->Activate();
    engine.Step();
    ASSERT_EQ(Balls().size(), 4u);
    EXPECT_EQ(PhasingBalls(), 4);
}

TEST_F(PowerupEffectsTest, ShiftSlowMotionAndGunReachTheirOwners) {
    controller->Powerup(2);
    // Only leaving mode 0 is required; which of the other two modes comes up is left open.
    EXPECT_NE(puck->currentMode(), 0);

    controller->Powerup(4);
    EXPECT_FLOAT_EQ(engine.time.timeScale, timeManager->slowdownFactor);

    controller->Powerup(5);
    EXPECT_TRUE(input->gunPointSprite->enabled());
    // The sprite shows that the gun is out, and the pending call by name shows that it is set to
    // fire.
    EXPECT_TRUE(input->IsInvoking("FireGun"));
}

// Tries the neighbours of the valid range and a negative number, then checks a visible sign of
// each of the five effects: ball count, phasing, puck mode, time scale and gun sprite.
TEST_F(PowerupEffectsTest, NumbersOutsideOneToFiveDoNothing) {
    SpawnBall();
    engine.Step();
    for (int index : {0, 6, -1}) controller->Powerup(index);
    engine.Step();
    EXPECT_EQ(Balls().size(), 1u);
    EXPECT_EQ(PhasingBalls(), 0);
    EXPECT_EQ(puck->currentMode(), 0);
    EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_FALSE(input->gunPointSprite->enabled());
}

}  // namespace
}  // namespace game::testing
