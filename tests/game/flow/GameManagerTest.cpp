/*
 * Plays the game controller headlessly through whole games and checks lost balls and health, final
 * scores, the climbing score, autosaves, the end of a stage, the menu buttons and the ball look.
 * Each case calls Build, which creates the save owner and the controller and runs the first frame,
 * so a stored record has to be in the preferences before that call and tunables are set inside its
 * callback. Time moves only when a case steps or runs the engine, which lets the checks sit just
 * before and just after a deadline. Results are read from the controller's fields, from the live
 * SaveManager record and from the raw stored text, so a value held in play can be told apart from
 * one written out.
 */
#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/persistence/Helper.h"
#include "game/ui/GameplayHud.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/UiElements.h"
#include "tests/CaseName.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::testing {
namespace {

// Build has already ended when the copy is added, so the copy's start-up runs inside AddComponent
// and its mark for destruction shows at once. The object itself leaves the scene only with the
// next step. The registration is checked again after that, because the copy's removal must not
// clear the first controller's Instance.
TEST_F(FlowTest, TheFirstControllerStaysRegisteredAndACopyRemovesItself) {
    Build();
    GameManager& copy = engine.scene().CreateObject("Second Game").AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance, controller);
    EXPECT_TRUE(copy.gameObject().isBeingDestroyed());
    engine.Step();
    EXPECT_EQ(GameManager::Instance, controller);
    EXPECT_EQ(engine.scene().Find("Second Game"), nullptr);
    EXPECT_EQ(engine.time.targetFrameRate, 60);
}

// A Classic game starts with 3 health and goes on at 0: three losses take it 3, 2, 1, 0, and only
// a loss at 0 ends the game.
TEST_F(FlowTest, EveryBallLostCostsOneHealthUntilTheFourthLossEndsTheGame) {
    Build();
    controller->StartGame();
    ASSERT_EQ(controller->health, 3);

    for (int expected : {2, 1, 0}) {
        GameObject& ball = FakeBall();
        // Has to be started anew for each ball, since the watch cancels itself when it finds the
        // ball lost.
        StartBallWatch();
        // Half a second covers several checks, which come 0.2 s apart starting at once.
        engine.RunFor(0.5f);
        EXPECT_TRUE(controller->lastBall);
        // While the last ball is still in play nothing is charged, so health is one above what the
        // loss will leave.
        EXPECT_EQ(controller->health, expected + 1);

        engine.scene().Destroy(ball);
        engine.RunFor(0.5f);
        EXPECT_EQ(controller->health, expected);
        EXPECT_FALSE(controller->IsInvoking("CheckForBalls")) << "the watch stops until the next shot";
        EXPECT_FALSE(controller->gameEnded);
    }

    // Health is 0 from here on. A ball in play at 0 health must not end the game; only its loss
    // may.
    GameObject& ball = FakeBall();
    StartBallWatch();
    engine.RunFor(0.5f);
    EXPECT_FALSE(controller->gameEnded);
    engine.scene().Destroy(ball);
    engine.RunFor(0.5f);

    EXPECT_TRUE(controller->gameEnded);
    // The final loss ends the game instead of taking health to -1, yet it still counts as a lost
    // ball: 4 losses against 3 starting health.
    EXPECT_EQ(controller->health, 0);
    EXPECT_EQ(controller->endCause, "balls");
    EXPECT_EQ(controller->ballsLostThisGame, 4);
    EXPECT_FALSE(controller->IsInvoking("CheckForBalls"));
    EXPECT_TRUE(Blocks().empty()) << "the stage's blocks go at the end";
}

// One situation for a single run of the ball check: the mode, the health, the balls in the scene,
// and the lastBall flag before and after.
struct LastBallCase {
    const char* name;
    bool classic;
    int health;
    int balls;  // each carries the tag twice
    bool before;
    bool after;
};

class GameManagerLastBallTest : public FlowTest, public ::testing::WithParamInterface<LastBallCase> {};

// The flag is preset to the opposite of the expected result wherever a change is expected, so a
// check that does nothing can't pass. No ball is lost in these cases, so health and gameEnded must
// stay as they were.
TEST_P(GameManagerLastBallTest, FollowsTheCountOfTaggedObjects) {
    const LastBallCase& c = GetParam();
    Build([&](GameManager& gm) { gm.classicMode = c.classic; });
    controller->StartGame();
    // Written after StartGame, which gives a Classic game 3 health and would overwrite the case's
    // value.
    controller->health = c.health;
    controller->lastBall = c.before;
    for (int i = 0; i < c.balls; ++i) FakeBall();

    // Called directly instead of through the repeating watch, so the result comes from exactly one
    // check.
    controller->CheckForBalls();

    EXPECT_EQ(controller->lastBall, c.after);
    EXPECT_FALSE(controller->gameEnded);
    EXPECT_EQ(controller->health, c.health);
}

// One ball makes two tagged objects and counts as the last one; two balls make four and clear the
// flag. In Classic with 0 health the check leaves the flag alone: two balls would clear it at 3
// health but keep it set here, and one ball would set it but keeps it clear.
INSTANTIATE_TEST_SUITE_P(Counts, GameManagerLastBallTest,
                         ::testing::Values(LastBallCase{"classic_two_objects", true, 3, 1, false, true},
                                           LastBallCase{"classic_four_objects", true, 3, 2, true, false},
                                           LastBallCase{"classic_no_health_left_keeps_it_set", true, 0, 2, true, true},
                                           LastBallCase{"classic_no_health_left_keeps_it_clear", true, 0, 1, false,
                                                        false},
                                           LastBallCase{"survival_two_objects", false, 3, 1, false, true},
                                           LastBallCase{"survival_four_objects", false, 3, 2, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scene holds no ball, so the first check, which has no delay, already finds every ball lost.
// The watch then stops itself, which is why half a second of running counts one loss and not one
// for each 0.2 s.
TEST_F(FlowTest, SurvivalOnlyRelaunchesWhenEveryBallIsLost) {
    Build([](GameManager& gm) { gm.classicMode = false; });
    controller->health = 2;
    controller->StartGame();
    StartBallWatch();
    engine.RunFor(0.5f);

    EXPECT_FALSE(controller->gameEnded);
    EXPECT_EQ(controller->health, 2);
    EXPECT_EQ(controller->ballsLostThisGame, 1);
    EXPECT_FALSE(controller->IsInvoking("CheckForBalls"));
}

// A stored best, the score a game ends with, and the best expected afterwards in the mode played.
struct FinalScoreCase {
    const char* name;
    bool classic;
    int stored;
    int score;
    int expected;
};

class GameManagerFinalScoreTest : public FlowTest, public ::testing::WithParamInterface<FinalScoreCase> {};

// Both modes' bests start with different values, 1000 and 2000, and the case then replaces the one
// for its own mode. A score written to the wrong mode therefore shows up in the other best.
TEST_P(GameManagerFinalScoreTest, OnlyAGreaterScoreReplacesTheStoredBestAndItIsStored) {
    const FinalScoreCase& c = GetParam();
    SaveState before;
    before.classicHighScore = 1000;
    before.endlessHighScore = 2000;
    (c.classic ? before.classicHighScore : before.endlessHighScore) = c.stored;
    // Has to be stored before Build, because the save owner reads the record when it starts.
    engine.prefs().SetString("save", Helper::Serialize(before));
    Build([&](GameManager& gm) { gm.classicMode = c.classic; });

    controller->StartGame();
    controller->score = c.score;
    controller->EndGame();

    const SaveState& after = SaveManager::Instance->state;
    EXPECT_EQ(c.classic ? after.classicHighScore : after.endlessHighScore, c.expected);
    // The best of the mode not played keeps its starting value: 2000 for Survival after a Classic
    // game, 1000 for Classic after a Survival game.
    EXPECT_EQ(c.classic ? after.endlessHighScore : after.classicHighScore, c.classic ? 2000 : 1000);
    const std::string element = c.classic ? "classicHighScore" : "endlessHighScore";
    // No frame has run since EndGame, so the text found here was written by that call and not by
    // an autosave. The closing bracket is part of the search so that 120 can't match the start of
    // 1200.
    EXPECT_NE(Stored().find("<" + element + ">" + std::to_string(c.expected) + "<"), std::string::npos) << Stored();
}

// The scores sit on the edge of the comparison: 120 against a stored 120 changes nothing, 121
// replaces it.
INSTANTIATE_TEST_SUITE_P(Scores, GameManagerFinalScoreTest,
                         ::testing::Values(FinalScoreCase{"classic_equal", true, 120, 120, 120},
                                           FinalScoreCase{"classic_one_more", true, 120, 121, 121},
                                           FinalScoreCase{"classic_less", true, 120, 60, 120},
                                           FinalScoreCase{"survival_equal", false, 300, 300, 300},
                                           FinalScoreCase{"survival_one_more", false, 300, 301, 301}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first EndGame finishes with a score of 0 and leaves the best at 0. Had the second call
// stored its score of 5, the best would read 5 at the end.
TEST_F(FlowTest, EndGameRunsOnceAndClearsTheGame) {
    Build();
    controller->StartGame();
    StartBallWatch();
    ASSERT_FALSE(Blocks().empty());

    controller->EndGame();
    controller->score = 5;  // a second call must not store or move anything
    controller->EndGame();
    // Destroyed blocks leave the scene with the next frame, so the block search below needs this
    // step.
    engine.Step();

    EXPECT_TRUE(controller->gameEnded);
    EXPECT_TRUE(controller->spawnList().empty());
    EXPECT_TRUE(controller->placedBlocks().empty());
    EXPECT_FALSE(controller->IsInvoking("CheckForBalls"));
    EXPECT_TRUE(Blocks().empty());
    EXPECT_EQ(SaveManager::Instance->state.classicHighScore, 0);
}

// No game is started: the shown score chases the real one in any frame where game time passes. The
// text is created before Build so the callback can link it.
TEST_F(FlowTest, TheShownScoreClimbsFortyPointsPerSecondOfGameTime) {
    GameObject& hud = engine.scene().CreateObject("Score");
    Text& text = hud.AddComponent<Text>();
    Build([&](GameManager& gm) { gm.scoreText = &text; });
    controller->score = 100;

    engine.RunFor(1.0f);
    // 40 points per second for one second, with 2 points of slack for frame rounding.
    EXPECT_NEAR(controller->scoreToDisplay, 40, 2);

    engine.time.timeScale = 0.0f;  // paused: the count stands still
    const int paused = controller->scoreToDisplay;
    engine.RunFor(1.0f);
    EXPECT_EQ(controller->scoreToDisplay, paused);
    engine.time.timeScale = 1.0f;

    // With the first second this makes 2.5 s of running time, and 2.5 times 40 is the full 100.
    // The paused second adds nothing.
    engine.RunFor(1.5f);
    EXPECT_EQ(controller->scoreToDisplay, 100);
    EXPECT_EQ(text.text, "100");
    // Further time must not carry the count past the real score.
    engine.RunFor(0.5f);
    EXPECT_EQ(controller->scoreToDisplay, 100);
}

// The stored text and the live record are kept apart by changing cuboids in the live record only:
// 7 before the game, 8 during it.
TEST_F(FlowTest, AutosaveStoresBetweenGamesOnlyAndTheGameEndStoresCuboids) {
    Build();
    SaveManager::Instance->state.cuboids = 7;
    // Long enough for one autosave to come due.
    engine.RunFor(1.1f);
    EXPECT_NE(Stored().find("<cuboids>7<"), std::string::npos);

    controller->StartGame();
    SaveManager::Instance->state.cuboids = 8;  // a cuboid caught in play
    // Twice the earlier wait, so an autosave left running in play would have replaced the stored
    // 7.
    engine.RunFor(2.1f);
    EXPECT_NE(Stored().find("<cuboids>7<"), std::string::npos);

    // Checked without running a frame, so the 8 was stored by EndGame itself.
    controller->EndGame();
    EXPECT_NE(Stored().find("<cuboids>8<"), std::string::npos);
}

/// A Classic stage whose time is up after half a second, with all but `left` of its blocks gone.
class EndStageTest : public FlowTest {
protected:
    // Starts the game and destroys every block past the first `left`. The stage must begin with
    // more blocks than that. A failed ASSERT only leaves this helper, and the calling test goes
    // on.
    void StartWithBlocksLeft(size_t left) {
        Build([](GameManager& gm) {
            gm.timePerStage = 0.5f;
            gm.selectedLevel = 7;  // every node has an even chance
        });
        controller->StartGame();
        std::vector<Block*> blocks = Blocks();
        ASSERT_GT(blocks.size(), left);
        for (size_t i = left; i < blocks.size(); ++i) engine.scene().Destroy(blocks[i]->gameObject());
        // Lets the destroyed blocks leave the scene before the test starts measuring time.
        engine.Step();
    }
};

// Two blocks are left from the start, but 0.3 s is short of the 0.5 s stage time, so the flag must
// wait. After 0.6 s both conditions hold. LevelComplete then resets both flags and moves from
// level 7 to 8.
TEST_F(EndStageTest, TheEndStageMagnetsShowOnTheLastTwoBlocksOnceTheTimeIsOver) {
    StartWithBlocksLeft(2);

    engine.RunFor(0.3f);
    EXPECT_FALSE(controller->twoBlocksLeft);
    engine.RunFor(0.3f);
    EXPECT_TRUE(controller->stageTimeOver);
    EXPECT_TRUE(controller->twoBlocksLeft);
    for (Block* block : Blocks()) EXPECT_TRUE(block->endStageMagnet->activeSelf());

    controller->LevelComplete();
    EXPECT_FALSE(controller->twoBlocksLeft);
    EXPECT_FALSE(controller->stageTimeOver);
    EXPECT_EQ(controller->currentLevel, 8);
}

// Three blocks are one too many: the time runs out as before, but neither the flag nor a magnet
// may come on.
TEST_F(EndStageTest, WithThreeBlocksLeftTheEndStageMagnetsStayOffAfterTheTime) {
    StartWithBlocksLeft(3);

    engine.RunFor(0.6f);
    EXPECT_TRUE(controller->stageTimeOver);
    EXPECT_FALSE(controller->twoBlocksLeft);
    for (Block* block : Blocks()) EXPECT_FALSE(block->endStageMagnet->activeSelf());
}

struct HealthGainCase {
    int before;
    int after;
};

class GameManagerHealthGainTest : public FlowTest, public ::testing::WithParamInterface<HealthGainCase> {};

// From 7 the gain reaches the limit of 8; from 8 it changes nothing.
TEST_P(GameManagerHealthGainTest, StopsAtEight) {
    Build();
    controller->health = GetParam().before;
    controller->GainHealth();
    EXPECT_EQ(controller->health, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Health, GameManagerHealthGainTest,
                         ::testing::Values(HealthGainCase{0, 1}, HealthGainCase{7, 8}, HealthGainCase{8, 8}),
                         [](const auto& info) { return "From" + test_names::Part(info.param.before); });

// Nine presses from level 1 pass 8, wrap to 1 and go on to 2, which shows the cycle continues
// after the wrap.
TEST_F(FlowTest, TheStartingLevelButtonCyclesOneToEight) {
    GameObject& button = engine.scene().CreateObject("Level Button");
    Text& text = button.AddComponent<Text>();
    Build([&](GameManager& gm) { gm.devButtonText = &text; });

    std::vector<int> seen;
    for (int i = 0; i < 9; ++i) {
        controller->ToggleLevelToStart();
        seen.push_back(controller->selectedLevel);
        EXPECT_EQ(text.text, std::to_string(controller->selectedLevel));
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 1, 2}));
}

// The two bests differ, 11 and 22, so the shown number tells which mode it was taken from.
TEST_F(FlowTest, TheModeButtonFlipsModeTextAndShownBestAndIsNotStored) {
    SaveState record;
    record.classicHighScore = 11;
    record.endlessHighScore = 22;
    engine.prefs().SetString("save", Helper::Serialize(record));
    GameObject& ui = engine.scene().CreateObject("Mode");
    Text& modeText = ui.AddComponent<Text>();
    Text& best = engine.scene().CreateObject("Best").AddComponent<Text>();
    Build([&](GameManager& gm) {
        gm.gamemodeButtonText = &modeText;
        gm.highscore = &best;
    });
    // Taken after Build, so anything stored at start-up is already included. No frame runs between
    // the presses, so a difference at the end could only come from the button itself.
    const std::string storedBefore = Stored();

    controller->ToggleGamemode();
    EXPECT_FALSE(controller->classicMode);
    EXPECT_EQ(modeText.text, "Survival");
    EXPECT_EQ(best.text, "22");

    controller->ToggleGamemode();
    EXPECT_TRUE(controller->classicMode);
    EXPECT_EQ(modeText.text, "Classic");
    EXPECT_EQ(best.text, "11");
    EXPECT_EQ(Stored(), storedBefore);
}

// Only the sound effects are stored as muted, so the two channels must start with different
// sprites. The buttons are then pressed to unmute effects, mute music, and unmute music while
// paused.
TEST_F(FlowTest, StoredMuteSettingsApplyAtStartAndTheButtonsStoreTheirChange) {
    SaveState record;
    record.sfxMuted = true;
    engine.prefs().SetString("save", Helper::Serialize(record));
    AudioMixer mixer;
    Image& sfxImage = engine.scene().CreateObject("SFX").AddComponent<Image>();
    Image& musicImage = engine.scene().CreateObject("Music").AddComponent<Image>();
    GameplayHud& hud = engine.scene().CreateObject("HUD").AddComponent<GameplayHud>();
    // Two empty assets are enough, because the images are compared by which asset they point to.
    auto muted = std::make_shared<SpriteAsset>();
    auto unmuted = std::make_shared<SpriteAsset>();
    Build([&](GameManager& gm) {
        gm.masterAudio = &mixer;
        gm.muteSFXImages = {&sfxImage};
        gm.muteMusicImages = {&musicImage};
        gm.mutedSFXSprite = muted;
        gm.unmutedSFXSprite = unmuted;
        gm.mutedMusicSprite = muted;
        gm.unmutedMusicSprite = unmuted;
    });
    float level = 1.0f;
    ASSERT_TRUE(mixer.GetFloat("SFXVolume", level));
    EXPECT_EQ(level, -80.0f);
    EXPECT_EQ(sfxImage.sprite, muted);
    EXPECT_EQ(musicImage.sprite, unmuted);

    // The same argument is passed in all three toggles while the result alternates, so it doesn't
    // carry the wanted mute state.
    controller->ToggleSFXMute(false);
    mixer.GetFloat("SFXVolume", level);
    EXPECT_EQ(level, 0.0f);
    EXPECT_EQ(sfxImage.sprite, unmuted);
    EXPECT_NE(Stored().find("<sfxMuted>false<"), std::string::npos);

    controller->ToggleMusicMute(false);  // mute
    mixer.GetFloat("MusicVolume", level);
    EXPECT_EQ(level, -80.0f);
    EXPECT_NE(Stored().find("<musicMuted>true<"), std::string::npos);

    // The pause flag changes the level music returns to: -15 here, where the effects came back at
    // 0 outside the pause.
    hud.paused = true;
    controller->ToggleMusicMute(false);  // unmute inside the pause menu
    mixer.GetFloat("MusicVolume", level);
    EXPECT_EQ(level, -15.0f);
    EXPECT_EQ(musicImage.sprite, unmuted);
}

// The look index in the stored record and the one the controller ends up using.
struct LookCase {
    int stored;
    int worn;
};

class GameManagerBallLookTest : public FlowTest, public ::testing::WithParamInterface<LookCase> {};

// With 64 entries in each look array, 0 to 63 are usable. 63 is worn as stored, while 64 and
// negative indices fall back to 0, so a bad record can't index outside the arrays.
TEST_P(GameManagerBallLookTest, AnIndexOutsideTheLookArraysWearsLookZero) {
    SaveState record;
    record.currentBallIndex = GetParam().stored;
    engine.prefs().SetString("save", Helper::Serialize(record));
    Build([](GameManager& gm) {
        gm.ballSprites.assign(64, nullptr);
        gm.ballTrailWidths.assign(64, 0.1f);
        gm.ballTrailMaterials.assign(64, nullptr);
    });
    EXPECT_EQ(controller->BallLookIndex(), GetParam().worn);
}

INSTANTIATE_TEST_SUITE_P(Looks, GameManagerBallLookTest,
                         ::testing::Values(LookCase{5, 5}, LookCase{63, 63}, LookCase{64, 0}, LookCase{-1, 0},
                                           LookCase{INT32_MIN, 0}),
                         [](const auto& info) { return "Stored" + test_names::Part(info.param.stored); });

}  // namespace
}  // namespace game::testing
