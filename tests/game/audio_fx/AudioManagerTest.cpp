/*
 * Plays layered music on a bare engine and follows the track volumes as game time passes.
 * BuildMusic pairs each track with a flag at the same index, and a test then starts the music,
 * adds layers or toggles it off. The expected numbers rest on two steady rates: a track whose flag
 * is set rises by 0.05 a second, and after the toggle it falls by 0.25 a second.
 */
#include "game/audio_fx/AudioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"

namespace game::testing {
namespace {

using namespace engine;

/// Music of `count` looping tracks of 4 s, as the scene has it.
class AudioManagerTest : public ::testing::Test {
protected:
    void BuildMusic(int count = 8) {
        auto clip = std::make_shared<AudioClipAsset>();
        clip->name = "music/test";
        clip->length = 4.0f;
        // The sample count has to match the 4 s length above. Silence will do, as the tests read
        // volumes and not sound.
        clip->synthesise = [](int rate) { return std::vector<float>(static_cast<size_t>(rate) * 4, 0.0f); };
        GameObject& object = engine.scene().CreateObject("Music");
        music = &object.AddComponent<AudioManager>();
        for (int i = 0; i < count; ++i) {
            AudioSource& track = engine.scene().CreateObject("Track", &object.transform()).AddComponent<AudioSource>();
            track.clip = clip;
            // Without looping, a track would end after 4 s and the isPlaying check 12 s into a
            // game would fail.
            track.loop = true;
            track.mixerGroup = "Music";
            tracks.push_back(&track);
            music->audioTracks.emplace_back(&track);
            music->tracksPlaying.push_back(false);
        }
        // One frame with all flags clear, before the test makes its own calls.
        engine.Step();
    }
    std::vector<AudioSource*> tracks;
    engine::Engine engine;
    AudioManager* music = nullptr;
};

TEST_F(AudioManagerTest, AtAGameStartEveryTrackIsSilentAndOnlyLayerZeroComesInOverTwentySeconds) {
    BuildMusic();
    // A volume other than zero, so that the check below proves StartMusic resets it.
    for (AudioSource* track : tracks) track->volume = 0.7f;
    music->StartMusic();
    for (AudioSource* track : tracks) {
        EXPECT_EQ(track->volume, 0.0f);
        EXPECT_TRUE(track->isPlaying());
    }
    engine.RunFor(10.0f);
    EXPECT_NEAR(tracks[0]->volume, 0.5f, 1e-3f);
    // 20.5 s × 0.05 would be 1.025, so this also shows the volume being held at exactly 1.
    engine.RunFor(10.5f);
    EXPECT_EQ(tracks[0]->volume, 1.0f) << "a full track stays at full";
    for (size_t i = 1; i < tracks.size(); ++i) EXPECT_EQ(tracks[i]->volume, 0.0f);
}

TEST_F(AudioManagerTest, LayersSwitchOnOneAtATimeUpToLayerSix) {
    BuildMusic(8);
    music->MusicToggle(false);
    // Eight calls for eight flags: the first seven set indices 0 to 6, so the limit seen here is
    // the component's own and not the size of the scene.
    for (int call = 0; call < 8; ++call) music->AddLayer();
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(music->tracksPlaying[static_cast<size_t>(i)]) << i;
    EXPECT_FALSE(music->tracksPlaying[7]) << "the eighth call changes nothing";
    EXPECT_EQ(music->layersOn(), 7);
}

TEST_F(AudioManagerTest, ASceneWithFewerFlagsThanLayersStopsAtItsLastFlag) {
    BuildMusic(3);
    // The five calls beyond the third must leave the flag vector alone rather than write past its
    // end.
    for (int call = 0; call < 8; ++call) music->AddLayer();
    EXPECT_EQ(music->layersOn(), 3);
    EXPECT_EQ(music->tracksPlaying, (std::vector<bool>{true, true, true}));
}

TEST_F(AudioManagerTest, AtTheGameEndALayerAtHalfVolumeIsSilentTwoSecondsLater) {
    BuildMusic();
    music->StartMusic();
    engine.RunFor(10.0f);
    ASSERT_NEAR(tracks[0]->volume, 0.5f, 1e-3f);
    music->MusicToggle(false);
    EXPECT_EQ(music->layersOn(), 0);
    EXPECT_FALSE(music->tracksPlaying[0]);
    engine.RunFor(1.0f);
    EXPECT_NEAR(tracks[0]->volume, 0.25f, 1e-3f);
    // 0.5 − 2.02 × 0.25 is just below zero, so the volume must stop at exactly 0.
    engine.RunFor(1.02f);
    EXPECT_EQ(tracks[0]->volume, 0.0f);
    EXPECT_TRUE(tracks[0]->isPlaying()) << "faded out, not stopped";
}

TEST_F(AudioManagerTest, ASecondStartWithoutAStopRestartsSilentAndAddsTheNextLayer) {
    BuildMusic();
    music->StartMusic();
    engine.RunFor(4.0f);
    music->StartMusic();
    EXPECT_EQ(tracks[0]->volume, 0.0f);
    EXPECT_TRUE(music->tracksPlaying[0]);
    EXPECT_TRUE(music->tracksPlaying[1]);
    // Layer one has risen only since the second start: 2 s × 0.05 = 0.1.
    engine.RunFor(2.0f);
    EXPECT_NEAR(tracks[1]->volume, 0.1f, 1e-3f);
}

TEST_F(AudioManagerTest, WhileRunningATrackWithItsFlagClearKeepsItsVolume) {
    BuildMusic();
    music->StartMusic();
    // Set after StartMusic, which would have zeroed it. A clear flag makes a track fall only once
    // the music is toggled off.
    tracks[3]->volume = 0.6f;
    engine.RunFor(3.0f);
    EXPECT_EQ(tracks[3]->volume, 0.6f);
}

TEST_F(AudioManagerTest, FadesFollowGameTime) {
    BuildMusic();
    music->StartMusic();
    engine.time.timeScale = 0.0f;
    engine.RunFor(5.0f);
    EXPECT_EQ(tracks[0]->volume, 0.0f);
    engine.time.timeScale = 0.5f;
    // RunFor counts unscaled time: 4 s at half speed are 2 s of game time, and 2 × 0.05 = 0.1.
    engine.RunFor(4.0f);
    EXPECT_NEAR(tracks[0]->volume, 0.1f, 1e-3f);
}

}  // namespace
}  // namespace game::testing
