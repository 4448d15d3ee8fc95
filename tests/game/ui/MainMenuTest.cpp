/*
 * Tests the main menu's panels, its high-score text and the score count-up shown when a game ends.
 * BuildMenu stores a save record and wires a menu into the game manager; the tests then call the
 * menu or the controller and step the engine frame by frame. The count is mostly read back as
 * text, so its rounding is checked as a player sees it. The menu and animator pointers are null
 * until BuildMenu has run.
 */
#include "game/ui/MainMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/persistence/Helper.h"
#include "platform/render/Animator.h"
#include "tests/CaseName.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::testing {
namespace {

class MainMenuTest : public FlowTest {
protected:
    /// The menu with its texts and panels, the game-over panel carrying an animator, and a
    /// stored record with the two high scores.
    void BuildMenu(int classicBest = 0, int endlessBest = 0) {
        SaveState record;
        record.classicHighScore = classicBest;
        record.endlessHighScore = endlessBest;
        // Stored before Build, so the scores are already in the prefs when the scene starts. The
        // test of the text shown at load depends on this order.
        engine.prefs().SetString("save", Helper::Serialize(record));
        Build([&](GameManager& gm) {
            Scene& scene = engine.scene();
            menu = &scene.CreateObject("Menu").AddComponent<MainMenu>();
            menu->highscore = &scene.CreateObject("Best").AddComponent<Text>();
            menu->scoreText = &scene.CreateObject("Score").AddComponent<Text>();
            menu->scoreInfoText = &scene.CreateObject("Caption").AddComponent<Text>();
            menu->mainMenuPanel = &scene.CreateObject("Main Panel").AddComponent<PanelGroup>();
            GameObject& over = scene.CreateObject("Game Over Panel");
            menu->gameOverPanel = &over.AddComponent<PanelGroup>();
            menu->gameOverPanel->Hide();
            animator = &over.AddComponent<Animator>();
            auto load = std::make_shared<AnimationClip>();
            // CaptionTest expects the animator to be in the state of this name after GameEnd, so
            // the two strings must match.
            load->name = "Game Over Load";
            load->length = 0.5f;
            animator->AddState(load);
            menu->ballSelectPanel = &scene.CreateObject("Shop").AddComponent<PanelGroup>();
            menu->tutorialPanel = &scene.CreateObject("Tutorial").AddComponent<PanelGroup>();
            gm.mainMenu = menu;
        });
    }
    std::string Shown() const { return menu->scoreText->text; }

    MainMenu* menu = nullptr;
    Animator* animator = nullptr;
};

TEST_F(MainMenuTest, AtLoadTheMenuShowsTheClassicHighScore) {
    BuildMenu(41, 97);
    EXPECT_EQ(menu->highscore->text, "41");
}

struct CountUpCase {
    int score;
};

class CountUpTest : public MainMenuTest, public ::testing::WithParamInterface<CountUpCase> {};

TEST_P(CountUpTest, TheCountRunsThreeSecondsOfGameTimeAndEndsOnTheExactScore) {
    BuildMenu();
    const int score = GetParam().score;
    menu->GameEnd(score);
    EXPECT_EQ(Shown(), "0");
    EXPECT_TRUE(menu->gameOverPanel->interactable);

    // A score of 0 starts on its target, so one frame ends the count. The frames below need a
    // count that is still running, hence the early return.
    if (score == 0) {
        engine.Step();
        EXPECT_EQ(Shown(), "0");
        EXPECT_FALSE(menu->countingUp()) << "nothing to count: done in the first frame";
        return;
    }

    long long previous = 0;
    // At 60 frames a second, 170 frames are 2.83 s, just short of the three seconds. The further
    // 0.25 s below brings the total to 3.08 s, safely past the end.
    for (int frame = 1; frame <= 170; ++frame) {
        engine.Step();
        const long long now = std::stoll(Shown());
        // Equal values are allowed because a small score shows the same number for many frames: a
        // score of 1 grows by just 1/180 per frame.
        EXPECT_GE(now, previous) << "frame " << frame;
        previous = now;
    }
    EXPECT_TRUE(menu->countingUp()) << "still counting at 2.83 s";
    // The raw value is compared, not the text: for a score of 1 it is about 0.94 here, which is
    // already shown as "1".
    EXPECT_LT(menu->countUpValue(), static_cast<float>(score));
    engine.RunFor(0.25f);
    EXPECT_FALSE(menu->countingUp());
    EXPECT_EQ(Shown(), std::to_string(score));
}

// The scores cover nothing to count, a count made up of fractions, a small one and a large one.
// 1234567 is below 2^24, so a float still holds it exactly and the final text can match digit for
// digit.
INSTANTIATE_TEST_SUITE_P(Scores, CountUpTest,
                         ::testing::Values(CountUpCase{0}, CountUpCase{1}, CountUpCase{7}, CountUpCase{1234567}),
                         [](const auto& info) { return "Score" + test_names::Part(info.param.score); });

TEST_F(MainMenuTest, TheShownCountRoundsHalvesToTheEvenNeighbour) {
    BuildMenu();
    // Frames of 0.25 s with a score of 6 move the count by exactly 0.5 per frame.
    menu->GameEnd(6);
    std::vector<std::string> shown;
    for (int i = 0; i < 7; ++i) {
        // Steps of 0.25 s and increments of 0.5 are exact in binary, so the count can land
        // precisely on the halves. Frames of 1/60 s would fall slightly beside them and hide the
        // rounding rule.
        engine.Step(0.25f);
        shown.push_back(Shown());
    }
    // 0.5, 1, 1.5, 2, 2.5, 3, 3.5 ...
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "1", "2", "2", "2", "3", "4"}));
}

TEST_F(MainMenuTest, TheCountStandsStillAtTimeScaleZero) {
    BuildMenu();
    menu->GameEnd(300);
    engine.RunFor(1.0f);
    const std::string before = Shown();
    engine.time.timeScale = 0.0f;
    // One second has been counted, so two more would complete the count if it ran on real time.
    // That it is still counting afterwards shows that it follows the time scale.
    engine.RunFor(2.0f);
    EXPECT_EQ(Shown(), before);
    EXPECT_TRUE(menu->countingUp());
}

struct CaptionCase {
    bool classic;
    int scoreOverBest;  // final score minus the stored best of the mode
    const char* caption;
};

class CaptionTest : public MainMenuTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionTest, OnlyAScoreAboveTheModesBestIsANewHighScore) {
    BuildMenu(50, 80);
    if (!GetParam().classic) controller->ToggleGamemode();
    const int best = GetParam().classic ? 50 : 80;
    // With -20 in the second mode the score is 80 - 20 = 60, which beats the classic best of 50
    // but not the mode's own 80. A comparison with the wrong mode's best would announce a new high
    // score.
    controller->score = best + GetParam().scoreOverBest;
    menu->GameEnd(controller->score);
    EXPECT_EQ(menu->scoreInfoText->text, GetParam().caption);
    EXPECT_EQ(animator->CurrentState(), "Game Over Load");
    EXPECT_EQ(menu->gameOverPanel->alpha, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionTest,
                         ::testing::Values(CaptionCase{true, 0, "You Scored"}, CaptionCase{true, 1, "New High Score!"},
                                           CaptionCase{false, 0, "You Scored"},
                                           CaptionCase{false, 1, "New High Score!"},
                                           CaptionCase{false, -20, "You Scored"}),
                         [](const auto& info) {
                             return std::string(info.param.classic ? "Classic" : "Survival") + "Over" +
                                    test_names::Part(info.param.scoreOverBest);
                         });

TEST_F(MainMenuTest, ARealGameEndAnnouncesTheNewBestBeforeTheControllerStoresIt) {
    BuildMenu(10, 0);
    menu->Play();
    EXPECT_EQ(menu->mainMenuPanel->alpha, 0.0f);
    EXPECT_FALSE(menu->mainMenuPanel->blocksRaycasts);
    ASSERT_FALSE(controller->gameEnded);
    controller->score = 11;
    controller->EndGame();
    // The caption needs the old best: 11 beats the stored 10. Had the controller stored the score
    // first, 11 would be compared with 11 and the caption would be "You Scored".
    EXPECT_EQ(menu->scoreInfoText->text, "New High Score!");
    EXPECT_EQ(menu->newScore, 11);
    EXPECT_EQ(save->state.classicHighScore, 11);
}

TEST_F(MainMenuTest, BackOnTheMenuTheHighScoreIsTheSelectedModes) {
    BuildMenu(12, 34);
    // Both values are set to something other than 0, so the checks below prove that going back to
    // the menu resets them.
    controller->score = 5;
    controller->scoreToDisplay = 5;
    menu->ToggleMainMenuPanel(false);
    menu->GameEnd(5);

    menu->BackToMainMenu();
    EXPECT_EQ(menu->highscore->text, "12");
    EXPECT_EQ(controller->score, 0);
    EXPECT_EQ(controller->scoreToDisplay, 0);
    EXPECT_EQ(menu->mainMenuPanel->alpha, 1.0f);
    EXPECT_TRUE(menu->mainMenuPanel->interactable);
    EXPECT_EQ(menu->gameOverPanel->alpha, 0.0f);
    EXPECT_FALSE(menu->gameOverPanel->interactable);

    // The text still reads "12" from the classic mode, so "34" can appear only if it is refreshed
    // after the switch.
    controller->ToggleGamemode();
    menu->GameEnd(0);
    menu->BackToMainMenu();
    EXPECT_EQ(menu->highscore->text, "34");
}

TEST_F(MainMenuTest, ThePanelTogglesTakeTheWantedState) {
    BuildMenu();
    // The repeated values tell setting from flipping: a second true must leave the panels shown,
    // where a flip would hide them.
    for (bool wanted : {true, true, false, false, true}) {
        menu->ToggleBallSelect(wanted);
        menu->ToggleTutorialPanel(wanted);
        EXPECT_EQ(menu->ballSelectPanel->alpha, wanted ? 1.0f : 0.0f);
        EXPECT_EQ(menu->ballSelectPanel->blocksRaycasts, wanted);
        EXPECT_EQ(menu->tutorialPanel->interactable, wanted);
    }
}

}  // namespace
}  // namespace game::testing
