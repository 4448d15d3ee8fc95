/*
 * Exercises timed effects and the camera shakes they set off, on an engine with a real animator.
 * The Effect helper makes an object with a sound and an FX, and a test fills in the optional
 * fields before the first step, because set-up reads them then. A shake travels from the FX
 * through the PlayerCamera to the animator, where the tests read it back as the current state.
 * Lifetimes and fades are measured in game time.
 */
#include "game/audio_fx/FX.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/audio_fx/PlayerCamera.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "tests/CaseName.h"

namespace game::testing {
namespace {

using namespace engine;

class FXTest : public ::testing::Test {
protected:
    FXTest() {
        GameObject& cameraObject = engine.scene().CreateObject("Camera");
        animator = &cameraObject.AddComponent<Animator>();
        // PlayerCamera picks its shakes by these state names, so they have to match the ones it
        // plays.
        for (const char* name : {"Shake1", "Shake2", "BigShake"}) {
            auto clip = std::make_shared<AnimationClip>();
            clip->name = name;
            clip->length = 0.3f;
            AnimationTrack track;
            track.property = AnimationTrack::Property::OffsetX;
            track.keys = {{0.0f, 0.1f}, {0.3f, 0.0f}};
            clip->tracks.push_back(track);
            animator->AddState(clip);
        }
        camera = &cameraObject.AddComponent<PlayerCamera>();
        camera->animator = animator;
    }

    /// An effect object as a template would make it, with a sound on it.
    FX& Effect(float lifetime) {
        GameObject& object = engine.scene().CreateObject("Effect");
        // Each call points sound at the newest effect's source. The FX isn't told of it, so fading
        // and pitch changes stay off until a test assigns it.
        sound = &object.AddComponent<AudioSource>();
        FX& fx = object.AddComponent<FX>();
        fx.lifetime = lifetime;
        return fx;
    }
    // Looks up by name, so it stays true while any effect is left; the lifetime tests therefore
    // make just one.
    bool EffectAlive() { return engine.scene().Find("Effect") != nullptr; }

    engine::Engine engine;
    Animator* animator = nullptr;
    PlayerCamera* camera = nullptr;
    AudioSource* sound = nullptr;
};

TEST_F(FXTest, AnEffectIsRemovedAtTheEndOfItsLifetimeInGameTime) {
    Effect(1.0f);
    engine.time.timeScale = 0.5f;
    // 1.9 s at half speed is 0.95 s of game time, just short of the lifetime; the 0.2 s below
    // brings it to 1.05.
    engine.RunFor(1.9f);
    EXPECT_TRUE(EffectAlive()) << "slow motion stretches the lifetime";
    EXPECT_EQ(sound->volume, 1.0f) << "with nothing to fade, nothing else happens";
    engine.RunFor(0.2f);
    EXPECT_FALSE(EffectAlive());
}

// Volumes expected from a fade that starts at 1 and lasts 2 s times the multiplier. With 2 it
// lasts 4 s, which leaves 1 − 1/4 = 0.75 after one second and about 0.5 at removal.
struct FadeCase {
    float multiplier;
    float atHalfLife;
    float atEnd;  // just before removal
};

class FadeTest : public FXTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, TheFadeRunsOverLifetimeTimesItsMultiplier) {
    FX& fx = Effect(2.0f);
    fx.audioToFade = sound;
    fx.fadeMultiplier = GetParam().multiplier;
    engine.RunFor(1.0f);
    EXPECT_NEAR(sound->volume, GetParam().atHalfLife, 0.02f);
    // Stops at 1.95 s because the sound goes with its object at 2 s. With multiplier 1 the volume
    // is then still 0.025, which the wider tolerance allows for.
    engine.RunFor(0.95f);
    EXPECT_NEAR(sound->volume, GetParam().atEnd, 0.03f);
}

// Multiplier 0.5 ends its fade at half life, so its second zero shows that the volume stays there
// and doesn't go negative.
INSTANTIATE_TEST_SUITE_P(Multipliers, FadeTest,
                         ::testing::Values(FadeCase{1.0f, 0.5f, 0.0f}, FadeCase{0.5f, 0.0f, 0.0f},
                                           FadeCase{2.0f, 0.75f, 0.5f}),
                         [](const auto& info) { return "Multiplier" + test_names::Part(info.param.multiplier); });

TEST_F(FXTest, TheFadeHaltsWhileTheGameIsPaused) {
    FX& fx = Effect(1.0f);
    fx.audioToFade = sound;
    engine.RunFor(0.5f);
    const float before = sound->volume;
    engine.time.timeScale = 0.0f;
    // Three times the whole lifetime, so either a fade or a removal that ignored the pause would
    // show.
    engine.RunFor(3.0f);
    EXPECT_EQ(sound->volume, before);
    EXPECT_TRUE(EffectAlive());
}

TEST_F(FXTest, AZeroFadeTimeSilencesTheSoundRatherThanBreakingIt) {
    FX& fx = Effect(1.0f);
    fx.audioToFade = sound;
    // The fade time becomes 1 × 0 = 0, and dividing by it would give an infinite or undefined
    // volume.
    fx.fadeMultiplier = 0.0f;
    engine.Step();
    EXPECT_EQ(sound->volume, 0.0f);
}

TEST_F(FXTest, ThePitchVariesWithinItsRangeAndNotAtAllWithNoRange) {
    FX& steady = Effect(1.0f);
    steady.audioToRandomPitch = sound;
    sound->pitch = 1.2f;
    steady.maxPitchVary = 0.0f;
    engine.Step();
    EXPECT_EQ(sound->pitch, 1.2f);

    std::set<float> pitches;
    for (int i = 0; i < 20; ++i) {
        FX& varied = Effect(1.0f);
        varied.audioToRandomPitch = sound;
        sound->pitch = 1.0f;
        varied.maxPitchVary = 0.3f;
        // The pitch is varied in this first step, so the base pitch and the range must be set
        // before it.
        engine.Step();
        EXPECT_GE(sound->pitch, 0.7f);
        EXPECT_LE(sound->pitch, 1.3f);
        pitches.insert(sound->pitch);
    }
    // Being in range isn't enough, as a constant pitch would pass; many distinct values show that
    // it really varies.
    EXPECT_GT(pitches.size(), 10u);
}

TEST_F(FXTest, AShakingEffectShakesTheCameraAtSetUp) {
    FX& fx = Effect(1.0f);
    fx.cameraShake = true;
    // Nothing plays yet: the shake waits for set-up in the first step, by which time cameraShake
    // has been set.
    EXPECT_EQ(animator->CurrentState(), "");
    engine.Step();
    const std::string state = animator->CurrentState();
    EXPECT_TRUE(state == "Shake1" || state == "Shake2") << state;
}

TEST_F(FXTest, SmallShakesPickBothVariantsAndEachCallRestartsTheShake) {
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        // Stepping before the call moves the previous shake on, so a time of 0 afterwards proves a
        // restart even when the same variant is picked twice running.
        engine.Step();
        camera->CameraShake();
        seen.insert(animator->CurrentState());
        EXPECT_EQ(animator->NormalizedTime(), 0.0f);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Shake1", "Shake2"}));

    camera->BigShake();
    engine.Step();
    camera->BigShake();
    EXPECT_EQ(animator->CurrentState(), "BigShake");
    EXPECT_EQ(animator->NormalizedTime(), 0.0f);
}

}  // namespace
}  // namespace game::testing
