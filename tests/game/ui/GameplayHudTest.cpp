/*
 * Tests how the HUD flips its panels, pauses and resumes time, lowers the music and quits a game.
 * The fixture wires one HUD, one time manager and one mixer into the game manager, so a pause made
 * on the HUD is observed through the engine's time scale and the mixer's music level. BuildHud has
 * to run first in a test, because the HUD and time manager pointers are null until then.
 */
#include "game/ui/GameplayHud.h"

#include <gtest/gtest.h>

#include "game/audio_fx/TimeManager.h"
#include "platform/audio/AudioMixer.h"
#include "tests/CaseName.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::testing {
namespace {

class GameplayHudTest : public FlowTest {
protected:
    void BuildHud() {
        Build([&](GameManager& gm) {
            Scene& scene = engine.scene();
            hud = &scene.CreateObject("HUD").AddComponent<GameplayHud>();
            hud->pauseMenuPanelSet = &scene.CreateObject("Pause Menu").AddComponent<PanelGroup>();
            // Both panels start hidden because a toggle picks its direction from the current
            // alpha. A panel left visible here would turn the later expectations round.
            hud->pauseMenuPanelSet->Hide();
            hud->playerHudPanelSet = &scene.CreateObject("Player HUD").AddComponent<PanelGroup>();
            hud->playerHudPanelSet->Hide();
            hud->audioMixer = &mixer;
            timeManager = &scene.CreateObject("Time").AddComponent<TimeManager>();
            timeManager->gameplayHud = hud;
            timeManager->masterAudio = &mixer;
            gm.gameplayHud = hud;
            gm.timeManager = timeManager;
            gm.masterAudio = &mixer;
        });
    }
    float Music() const {
        // The starting value is one that no test expects, so a lookup that left it untouched would
        // show up as a mismatch instead of passing for full volume, which is 0 here.
        float level = 1.0f;
        mixer.GetFloat("MusicVolume", level);
        return level;
    }

    AudioMixer mixer;
    GameplayHud* hud = nullptr;
    TimeManager* timeManager = nullptr;
};

struct FlipCase {
    float alpha;
    bool shownAfter;
};

class PanelFlipTest : public GameplayHudTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(PanelFlipTest, AlphaAloneDecidesTheFlip) {
    BuildHud();
    PanelGroup& group = engine.scene().CreateObject("Group").AddComponent<PanelGroup>();
    group.alpha = GetParam().alpha;
    // Both flags start opposite to the expected result, so the checks pass only if the toggle
    // writes them as well as the alpha.
    group.interactable = !GetParam().shownAfter;  // the flags play no part in the choice
    group.blocksRaycasts = !GetParam().shownAfter;
    hud->TogglePanelSet(&group);
    EXPECT_EQ(group.alpha, GetParam().shownAfter ? 1.0f : 0.0f);
    EXPECT_EQ(group.interactable, GetParam().shownAfter);
    EXPECT_EQ(group.blocksRaycasts, GetParam().shownAfter);
}

// The values pin the boundary at zero: 0.001 still counts as shown and flips to 0, while exactly 0
// flips to 1.
INSTANTIATE_TEST_SUITE_P(Alphas, PanelFlipTest,
                         ::testing::Values(FlipCase{1.0f, false}, FlipCase{0.0f, true}, FlipCase{0.5f, false},
                                           FlipCase{0.001f, false}),
                         [](const auto& info) { return "Alpha" + test_names::Part(info.param.alpha); });

TEST_F(GameplayHudTest, TheGameStartAndEndFlipThePlayerHud) {
    BuildHud();
    controller->StartGame();
    EXPECT_EQ(hud->playerHudPanelSet->alpha, 1.0f);
    controller->EndGame();
    EXPECT_EQ(hud->playerHudPanelSet->alpha, 0.0f);
    // The same two events called straight on the HUD. They flip the panel too, so the result
    // depends on EndGame having left it hidden just above.
    hud->StartGame();
    EXPECT_EQ(hud->playerHudPanelSet->alpha, 1.0f);
    hud->GameOver();
    EXPECT_EQ(hud->playerHudPanelSet->alpha, 0.0f);
}

TEST_F(GameplayHudTest, APauseHoldsTimeLowersTheMusicAndTheResumeRestoresBoth) {
    BuildHud();
    hud->TogglePause();
    EXPECT_TRUE(hud->paused);
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    EXPECT_EQ(Music(), -15.0f);
    EXPECT_EQ(hud->pauseMenuPanelSet->alpha, 1.0f);
    // Read once the pause has begun, so the comparison covers just the paused frames. A step
    // rescaled by the paused time scale would drop to 0.
    const float stepBefore = engine.time.fixedDeltaTime;
    engine.RunFor(2.0f);
    EXPECT_EQ(engine.time.timeScale, 0.0f) << "the recovery stands still for the whole pause";
    EXPECT_EQ(engine.time.fixedDeltaTime, stepBefore);

    hud->TogglePause();
    EXPECT_FALSE(hud->paused);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(Music(), 0.0f);
    EXPECT_EQ(hud->pauseMenuPanelSet->alpha, 0.0f);
}

TEST_F(GameplayHudTest, PausingInSlowMotionResumesTheSlowedScaleAndTheRecoveryGoesOn) {
    BuildHud();
    timeManager->DoSlowmotion();
    engine.RunFor(1.0f);  // recovery of 0.25 per real second: 0.5 now
    const float slowed = engine.time.timeScale;
    ASSERT_NEAR(slowed, 0.5f, 0.01f);

    hud->TogglePause();
    engine.RunFor(3.0f);
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    // With a slowed scale near 0.5 the expected step is about 0.5 * 0.02 = 0.01, not the 0 that
    // the paused scale would give.
    EXPECT_NEAR(engine.time.fixedDeltaTime, slowed * 0.02f, 1e-6f) << "the physics step keeps its last value";

    hud->TogglePause();
    EXPECT_EQ(engine.time.timeScale, slowed);
    engine.RunFor(1.0f);
    EXPECT_NEAR(engine.time.timeScale, 0.75f, 0.01f);
    // At 0.25 per second, 1.1 s adds 0.275, more than the 0.25 still missing, so the scale must
    // stop at exactly 1 and not overshoot.
    engine.RunFor(1.1f);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
}

TEST_F(GameplayHudTest, WithTheMusicMutedThePauseLeavesTheMusicLevelAlone) {
    BuildHud();
    // Each call flips the mute although the argument stays false: this one mutes, and the next
    // one, made inside the pause further down, unmutes.
    controller->ToggleMusicMute(false);
    ASSERT_EQ(Music(), -80.0f);
    hud->TogglePause();
    EXPECT_EQ(Music(), -80.0f);
    hud->TogglePause();
    EXPECT_EQ(Music(), -80.0f);

    // Unmuted inside the pause menu the music stays low until the resume.
    hud->TogglePause();
    controller->ToggleMusicMute(false);
    EXPECT_EQ(Music(), -15.0f);
    hud->TogglePause();
    EXPECT_EQ(Music(), 0.0f);
    // This pair mutes and unmutes again. The level must come back as 0, not as the -15 that the
    // unmuting inside the pause gave.
    controller->ToggleMusicMute(false);
    controller->ToggleMusicMute(false);
    EXPECT_EQ(Music(), 0.0f) << "outside a pause the music unmutes to full";
}

TEST_F(GameplayHudTest, QuittingResumesAndMarksTheGameAsQuit) {
    BuildHud();
    controller->StartGame();
    hud->TogglePause();
    // Quitting while paused has to undo the pause as well, or time would stay at scale 0 back on
    // the menu.
    hud->QuitGame();
    EXPECT_FALSE(hud->paused);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(hud->pauseMenuPanelSet->alpha, 0.0f);
    EXPECT_EQ(controller->endCause, "quit");
}

}  // namespace
}  // namespace game::testing
