/*
 * Runs a slow-motion component in a small engine beside a HUD and a mixer, and checks the time
 * scale, the fixed step and the master pitch. DoSlowmotion drops all three at once, and later
 * frames raise them again at 0.25 of time scale per second. The recovery is measured in real time,
 * so the seconds given to RunFor count in full even while the scale is low. A paused HUD halts the
 * recovery.
 */
#include "game/audio_fx/TimeManager.h"

#include <gtest/gtest.h>

#include "game/ui/GameplayHud.h"
#include "platform/Engine.h"
#include "platform/audio/AudioMixer.h"

namespace game::testing {
namespace {

using namespace engine;

class TimeManagerTest : public ::testing::Test {
protected:
    TimeManagerTest() {
        hud = &engine.scene().CreateObject("HUD").AddComponent<GameplayHud>();
        slowMotion = &engine.scene().CreateObject("Time").AddComponent<TimeManager>();
        slowMotion->gameplayHud = hud;
        slowMotion->masterAudio = &mixer;
        engine.Step();
    }
    float Pitch() const {
        float pitch = -1.0f;
        mixer.GetFloat("MasterPitch", pitch);
        return pitch;
    }

    engine::Engine engine;
    AudioMixer mixer;
    GameplayHud* hud = nullptr;
    TimeManager* slowMotion = nullptr;
};

TEST_F(TimeManagerTest, SlowMotionDropsTimeAndPitchThenRecoversLinearlyInRealTime) {
    slowMotion->DoSlowmotion();
    EXPECT_EQ(engine.time.timeScale, 0.25f);
    EXPECT_FLOAT_EQ(engine.time.fixedDeltaTime, 0.005f);
    EXPECT_FLOAT_EQ(Pitch(), 0.02f);

    engine.Step();
    EXPECT_FLOAT_EQ(Pitch(), engine.time.timeScale) << "the next frame step sets the pitch to the time scale";

    // With the step above this makes two seconds: 0.25 + 2 × 0.25 = 0.75, and the fixed step is
    // 0.02 × 0.75 = 0.015.
    engine.RunFor(2.0f - 1.0f / 60.0f);
    EXPECT_NEAR(engine.time.timeScale, 0.75f, 1e-4f);
    EXPECT_NEAR(Pitch(), 0.75f, 1e-4f);
    EXPECT_NEAR(engine.time.fixedDeltaTime, 0.015f, 1e-5f);

    // Three seconds are enough to reach 1; the two spare frames show that the scale stops there.
    engine.RunFor(1.0f + 2.0f / 60.0f);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(engine.time.fixedDeltaTime, 0.02f);
}

TEST_F(TimeManagerTest, ASecondSlowMotionStartsTheRecoveryOver) {
    slowMotion->DoSlowmotion();
    engine.RunFor(1.5f);
    slowMotion->DoSlowmotion();
    EXPECT_EQ(engine.time.timeScale, 0.25f);
    // Had the first recovery carried on, 3.5 seconds would have brought the scale to 1.
    engine.RunFor(2.0f);
    EXPECT_NEAR(engine.time.timeScale, 0.75f, 1e-3f);
}

TEST_F(TimeManagerTest, APitchAtOneOrAboveIsNeverWritten) {
    mixer.SetFloat("MasterPitch", 1.5f);
    engine.time.timeScale = 0.5f;
    // Half a second adds 0.5 × 0.25 = 0.125 to the starting 0.5.
    engine.RunFor(0.5f);
    EXPECT_EQ(Pitch(), 1.5f);
    EXPECT_NEAR(engine.time.timeScale, 0.625f, 1e-3f) << "the time scale recovers all the same";
    EXPECT_EQ(slowMotion->pitchValue, 1.5f);
}

TEST_F(TimeManagerTest, OutsideSlowMotionTimeIsHeldAtOne) {
    engine.time.timeScale = 3.0f;
    engine.time.fixedDeltaTime = 0.5f;
    engine.Step();
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(engine.time.fixedDeltaTime, 0.02f);
}

TEST_F(TimeManagerTest, WhileTheHudIsPausedNothingMoves) {
    slowMotion->DoSlowmotion();
    engine.RunFor(1.0f);
    hud->TogglePause();
    const float step = engine.time.fixedDeltaTime;
    const float pitch = Pitch();
    engine.RunFor(2.0f);
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    EXPECT_EQ(engine.time.fixedDeltaTime, step);
    EXPECT_EQ(Pitch(), pitch);
}

}  // namespace
}  // namespace game::testing
