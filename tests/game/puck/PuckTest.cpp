/*
 * Drives a Puck in a small hand-built scene through mode shifts, destruction, respawn and fast
 * movement. BuildPuck wires the puck to its colliders, sprite, body and health display, and gives
 * it effect templates that record each spawn, so tests read effects as counts. Tests act on the
 * puck and the controller directly, then step frames with Run where the outcome needs time. Much
 * of the timing rests on the one second between a puck's destruction and the end of the game.
 */
#include "game/puck/Puck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/flow/HealthDisplay.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/game/puck/PlayfieldFixture.h"

namespace game::testing {
namespace {

class PuckTest : public PlayfieldTest {
protected:
    // Takes one to three modes: mode 0 is read below, and `clones` has three slots. Call it first
    // in a test, because the pointers are null until then.
    void BuildPuck(int modes = 3) {
        Build([&](GameManager&) {
            Scene& scene = engine.scene();
            GameObject& root = scene.CreateObject("Puck");
            root.transform().SetPosition(Vector2(0.0f, -3.5f));
            body = &root.AddComponent<Rigidbody2D>();
            body->SetKinematic(true);
            // Without gravity, the speed a test sets is not altered by falling.
            body->SetGravityScale(0.0f);
            GameObject& graphics = scene.CreateObject("Graphics", &root.transform());
            sprite = &graphics.AddComponent<SpriteRenderer>();
            GameObject& spawnpoint = scene.CreateObject("Clone Spawnpoint", &root.transform());

            puck = &root.AddComponent<Puck>();
            for (int i = 0; i < modes; ++i) {
                GameObject& holder = scene.CreateObject("Mode " + std::to_string(i), &root.transform());
                holder.SetTag("Puck");
                holder.AddComponent<BoxCollider2D>().SetSize(Vector2(1.0f + 0.5f * i, 0.3f));
                // Only mode 0 starts active. The sprite and clone effect below are taken from mode
                // 0 as well, so the puck starts with all three in agreement.
                holder.SetActive(i == 0);
                auto look = std::make_shared<SpriteAsset>();
                look->name = "puck/" + std::to_string(i);
                puck->puckModes.push_back(
                    PuckMode{&holder, &CountingEffect("Clone " + std::to_string(i), clones[i]), look});
            }
            puck->rb = body;
            puck->puckModeSprite = sprite;
            sprite->sprite = puck->puckModes[0].sprite;
            puck->cloneEffect = puck->puckModes[0].cloneEffect;
            puck->cloneSpawnpointTransform = &spawnpoint;
            puck->puckDestroyEffect = &CountingEffect("Destroyed", destroyed);
            puck->puckRespawnEffect = &CountingEffect("Respawned", respawned);
            puck->puckGraphics = {&graphics};

            GameObject& displayObject = scene.CreateObject("Health Display");
            display = &displayObject.AddComponent<HealthDisplay>();
            // The destroy test expects eight broken nodes, so the two numbers must change
            // together.
            for (int i = 0; i < 8; ++i)
                display->healthNodes.emplace_back(&scene.CreateObject("Node", &displayObject.transform()));
            display->breakHealthNodeEffect = &CountingEffect("Node Broken", nodesBroken);
        });
    }

    /// Exactly one mode collider is live, and it is the one in force; the sprite matches.
    void ExpectModeInForce(int mode) {
        EXPECT_EQ(puck->currentMode(), mode);
        for (size_t i = 0; i < puck->puckModes.size(); ++i)
            EXPECT_EQ(puck->puckModes[i].collider->activeSelf(), static_cast<int>(i) == mode) << "collider " << i;
        // Each mode has its own SpriteAsset, so comparing the pointers is enough to tell the modes
        // apart.
        EXPECT_EQ(sprite->sprite, puck->puckModes[static_cast<size_t>(mode)].sprite);
        EXPECT_EQ(puck->cloneEffect, puck->puckModes[static_cast<size_t>(mode)].cloneEffect);
    }

    Puck* puck = nullptr;
    Rigidbody2D* body = nullptr;
    SpriteRenderer* sprite = nullptr;
    HealthDisplay* display = nullptr;
    // The templates hold references to these logs, which is why they are members and not locals of
    // BuildPuck.
    SpawnLog clones[3];
    SpawnLog destroyed;
    SpawnLog respawned;
    SpawnLog nodesBroken;
};

TEST_F(PuckTest, AShiftAlwaysChangesTheModeAndSwitchesItsColliderAndLook) {
    BuildPuck(3);
    // The puck starts in mode 0, so the first shift must already leave it.
    int previous = 0;
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 200; ++i) {
        puck->PuckShift();
        ASSERT_NE(puck->currentMode(), previous) << "shift " << i;
        previous = puck->currentMode();
        ++seen[static_cast<size_t>(previous)];
    }
    ExpectModeInForce(previous);
    // An even spread of 200 shifts is about 67 a mode. A bound of 30 catches a neglected mode
    // without demanding exact shares.
    for (int mode = 0; mode < 3; ++mode) EXPECT_GT(seen[static_cast<size_t>(mode)], 30) << "mode " << mode;
}

TEST_F(PuckTest, WithTwoModesShiftsAlternate) {
    BuildPuck(2);
    // A shift never keeps the current mode, so with two modes the order is fixed.
    for (int expected : {1, 0, 1, 0, 1}) {
        puck->PuckShift();
        ExpectModeInForce(expected);
    }
}

TEST_F(PuckTest, DestroyingTwiceSpawnsOneWreckAndEndsTheGameOnceASecondLater) {
    BuildPuck();
    controller->StartGame();
    puck->PuckShift();
    // Health 2 is below the eight nodes, so eight breaks show that the count follows the nodes and
    // not the health left.
    controller->health = 2;

    puck->DestroyPuck();
    Run(0.5f);
    puck->DestroyPuck();  // a boulder in the second before the end

    EXPECT_FALSE(puck->inPlay());
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_EQ(nodesBroken.count(), 8) << "every node breaks, once";
    EXPECT_EQ(controller->health, 0);
    EXPECT_EQ(controller->endCause, "puck");
    EXPECT_FALSE(puck->gameObject().transform().Find("Graphics")->gameObject().activeSelf());
    for (const PuckMode& mode : puck->puckModes) EXPECT_FALSE(mode.collider->activeSelf());
    EXPECT_FALSE(controller->gameEnded) << "the end waits a second";

    // This brings the time to 1.05 seconds after the first destroy. Had the second call at 0.5
    // restarted the wait, the end would come at 1.5 and the next check would fail.
    Run(0.55f);
    EXPECT_TRUE(controller->gameEnded);
    EXPECT_EQ(destroyed.count(), 1) << "the end's own destroy call finds the puck gone";
}

TEST_F(PuckTest, ADestroyAfterAnotherEndCauseKeepsThatCause) {
    BuildPuck();
    controller->StartGame();
    // Set before the destroy, which must not write "puck" over a cause already there.
    controller->endCause = "quit";
    puck->DestroyPuck();
    EXPECT_EQ(controller->endCause, "quit");
}

// How the last game lost its puck, and how long after that the player starts the next one.
struct QuickRestartCase {
    const char* name;
    float destroyedBeforeEnd;  // seconds a boulder took the puck before another cause ended the game; < 0: the end took
                               // it
    float restartAfterEnd;     // seconds from the end to the next start
};

// GoogleTest finds this by the type's namespace and prints the name in place of raw bytes.
void PrintTo(const QuickRestartCase& c, std::ostream* os) { *os << c.name; }

// PuckTest is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class PuckQuickRestartTest : public PuckTest, public ::testing::WithParamInterface<QuickRestartCase> {};

TEST_P(PuckQuickRestartTest, TheLastGamesEndCallLeavesANewGameRunning) {
    const QuickRestartCase& c = GetParam();
    BuildPuck();
    controller->StartGame();
    if (c.destroyedBeforeEnd >= 0.0f) {
        puck->DestroyPuck();
        Run(c.destroyedBeforeEnd);
    }
    controller->endCause = "line";
    controller->EndGame();
    ASSERT_FALSE(puck->inPlay());
    Run(c.restartAfterEnd);

    controller->StartGame();
    // Long enough for a leftover end call to show. In BoulderThenLine the puck goes at 0, the game
    // ends at 0.4 and the next starts at 0.7, so the old call would land at 1.0, 0.3 seconds into
    // the new game.
    Run(1.5f);
    EXPECT_FALSE(controller->gameEnded) << "the new game is ended by nothing of the last one";
    EXPECT_EQ(controller->endCause, "");
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Restarts, PuckQuickRestartTest,
                         ::testing::Values(QuickRestartCase{"EndTookThePuck", -1.0f, 0.5f},
                                           QuickRestartCase{"EndTookThePuckAtOnce", -1.0f, 0.0f},
                                           QuickRestartCase{"BoulderThenLine", 0.4f, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuckTest, ResetRespawnsADestroyedPuckInModeZeroAndLeavesALivePuckAlone) {
    BuildPuck();
    puck->PuckShift();
    const int shifted = puck->currentMode();

    // The mode is not 0 here, so a reset that wrongly touched a live puck would show as a change
    // of mode.
    puck->ResetPuck();
    EXPECT_EQ(respawned.count(), 0);
    ExpectModeInForce(shifted);

    puck->DestroyPuck();
    puck->ResetPuck();
    EXPECT_TRUE(puck->inPlay());
    EXPECT_EQ(respawned.count(), 1);
    ExpectModeInForce(0);
    EXPECT_TRUE(puck->puckGraphics[0]->activeSelf());

    puck->PuckShift();
    EXPECT_NE(puck->currentMode(), 0) << "the first shift after a respawn leaves mode 0";
}

TEST_F(PuckTest, OnlyAPuckFasterThanTenLeavesClonesAtMostEverySecondFrame) {
    BuildPuck();
    body->SetVelocity(Vector2(10.0f, 0.0f));
    Run(0.5f);
    EXPECT_EQ(clones[0].count(), 0) << "exactly 10 is not fast";

    body->SetVelocity(Vector2(10.5f, 0.0f));
    Run(1.0f);
    // One second is 60 frames, and a clone every second frame makes 30. One either way allows for
    // where the timer stood at the start.
    EXPECT_GE(clones[0].count(), 29);
    EXPECT_LE(clones[0].count(), 31);
}

TEST_F(PuckTest, ClonesKeepTheirPaceWhileTheGameIsPaused) {
    BuildPuck();
    body->SetVelocity(Vector2(12.0f, 0.0f));
    engine.time.timeScale = 0.0f;
    // Run counts frames, so it goes on stepping while game time stands still.
    Run(1.0f);
    EXPECT_GE(clones[0].count(), 29) << "the clone timer runs in real time";
}

TEST_F(PuckTest, APausedGameHoldsTheEndOfADestroyedPuck) {
    BuildPuck();
    controller->StartGame();
    puck->DestroyPuck();
    engine.time.timeScale = 0.0f;
    // Twice the wait passes in frames without an end, so this delay runs on game time, unlike the
    // clone timer. The 1.1 seconds after resuming then cover it in full.
    Run(2.0f);
    EXPECT_FALSE(controller->gameEnded);
    engine.time.timeScale = 1.0f;
    Run(1.1f);
    EXPECT_TRUE(controller->gameEnded);
}

}  // namespace
}  // namespace game::testing
