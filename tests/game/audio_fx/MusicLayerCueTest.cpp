/*
 * Drives the game through the flow fixture and checks how many music layers are on after each
 * event. The cue and its audio manager share one object, and the game manager gets that same audio
 * manager. A test changes the controller, lets one engine step run and then reads layersOn, so the
 * cue has a frame in which to follow the change.
 */
#include "game/audio_fx/MusicLayerCue.h"

#include <gtest/gtest.h>

#include "game/audio_fx/AudioManager.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::testing {
namespace {

class MusicLayerCueTest : public FlowTest {
protected:
    void BuildCue() {
        Build([&](GameManager& gm) {
            GameObject& object = engine.scene().CreateObject("Music");
            music = &object.AddComponent<AudioManager>();
            // With the seven flags false, the layers counted later were switched on by the run
            // itself.
            music->tracksPlaying.assign(7, false);
            MusicLayerCue& cue = object.AddComponent<MusicLayerCue>();
            cue.audioManager = music;
            cue.survivalLevelsPerLayer = 3;
            gm.audioManager = music;
        });
    }
    AudioManager* music = nullptr;
};

TEST_F(MusicLayerCueTest, EachClassicStageClearedBringsInOneMoreLayer) {
    BuildCue();
    controller->selectedLevel = 4;
    controller->StartGame();
    engine.Step();
    EXPECT_EQ(music->layersOn(), 1) << "the start's own layer; a high start level adds none";
    controller->LevelComplete();
    engine.Step();
    EXPECT_EQ(music->layersOn(), 2);
    controller->LevelComplete();
    engine.Step();
    EXPECT_EQ(music->layersOn(), 3);

    controller->EndGame();
    engine.Step();
    EXPECT_EQ(music->layersOn(), 0);
    controller->StartGame();
    engine.Step();
    EXPECT_EQ(music->layersOn(), 1) << "a new game counts from its own start";
}

TEST_F(MusicLayerCueTest, SurvivalAddsALayerEveryFewLevels) {
    BuildCue();
    controller->ToggleGamemode();
    controller->StartGame();
    engine.Step();
    ASSERT_EQ(music->layersOn(), 1);
    // Going from level 1 to 7 gains six levels; at three per layer that is two more layers, so 1 +
    // 2 = 3.
    for (int level = 2; level <= 7; ++level) {
        controller->currentLevel = level;
        engine.Step();
    }
    EXPECT_EQ(music->layersOn(), 3);
}

}  // namespace
}  // namespace game::testing
