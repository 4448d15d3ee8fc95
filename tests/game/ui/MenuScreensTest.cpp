// The menus as the main scene builds them, pressed the way a finger presses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scene/MainScene.h"
#include "game/ui/BallButton.h"
#include "game/ui/BallSelectPanel.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/ads/LocalAdService.h"
#include "platform/input/Input.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/ui/MenuScene.h"

namespace game::testing {
namespace {

using namespace engine;

// Takes a main scene from MenuScene, drives it with taps on named controls, and reads the result
// back from panels, label texts, GameManager and SaveManager. The steps inside a test depend on
// one another: each tap starts from the screen the last one left. Time moves on only when a test
// asks for it, so panels and adverts that come after a delay need an explicit run of the engine
// before they are checked. EndAGameOn is the short way to a finished game with a chosen score, and
// FirstLaunchTest reuses the fixture for a player with no stored record.
class MenuScreensTest : public ::testing::Test, public MenuScene {
protected:
    /// A player who has played before: a record is stored already.
    MenuScreensTest() : MenuScreensTest(true) {}
    // The flag comes in through the constructor because the base is built before a test body runs,
    // too late for the body to choose. The empty braces leave the window and the adverts at their
    // defaults.
    explicit MenuScreensTest(bool returning) : MenuScene({}, {}, returning) {}

    std::string TextOf(const std::string& name) {
        GameObject* object = engine.scene().Find(name);
        return object && object->GetComponent<Text>() ? object->GetComponent<Text>()->text : "<none>";
    }
    void EndAGameOn(int score, int best);
};

TEST_F(MenuScreensTest, TheGameStartsOnTheMainMenuWithEverythingElseHidden) {
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Shown(menu->mainMenuPanel));
    EXPECT_FALSE(Shown(menu->gameOverPanel));
    EXPECT_FALSE(Shown(menu->ballSelectPanel));
    EXPECT_FALSE(Shown(menu->tutorialPanel));
    EXPECT_FALSE(Shown(hud->playerHudPanelSet));
    EXPECT_FALSE(Shown(hud->pauseMenuPanelSet));
    EXPECT_EQ(TextOf("Mode Button Label"), "Classic");
    EXPECT_EQ(TextOf("Best Score"), "0");
    EXPECT_EQ(TextOf("Level Number"), "1");
    EXPECT_EQ(engine.scene().FindObjectsOfType<BallButton>().size(), 1u) << "only the starting ball is owned";
}

TEST_F(MenuScreensTest, PlayPauseQuitAndBackToTheMenuByTouch) {
    Tap("Play Button");
    ASSERT_FALSE(GameManager::Instance->gameEnded);
    EXPECT_FALSE(Shown(menu->mainMenuPanel));
    EXPECT_TRUE(Shown(hud->playerHudPanelSet));

    Tap("Pause Button");
    EXPECT_TRUE(hud->paused);
    EXPECT_TRUE(Shown(hud->pauseMenuPanelSet));
    Tap("Resume Button");
    EXPECT_FALSE(hud->paused);

    // The quit is pressed from the pause menu, so the game is paused a second time after the
    // resume.
    Tap("Pause Button");
    Tap("Quit Button");
    EXPECT_FALSE(hud->paused);
    // The end is looked for 1.1 seconds after the tap, not on the next frame. With the further
    // second below, the advert is expected 2.1 seconds after the tap.
    engine.RunFor(1.1f);
    EXPECT_TRUE(GameManager::Instance->gameEnded);
    EXPECT_EQ(GameManager::Instance->endCause, "quit");
    EXPECT_TRUE(Shown(menu->gameOverPanel));
    EXPECT_FALSE(Shown(hud->playerHudPanelSet));

    // The regular advert covers the panel for its length; then the menu is reachable.
    engine.RunFor(1.0f);
    EXPECT_TRUE(ads->isShowing());
    // The advert opened before this run began, so its full length is enough to see it closed and
    // the button under it within reach.
    engine.RunFor(ads->settings().regularLength);
    Tap("Main Menu Button");
    EXPECT_TRUE(Shown(menu->mainMenuPanel));
    EXPECT_FALSE(Shown(menu->gameOverPanel));
}

TEST_F(MenuScreensTest, TheSwitchesOnTheMenuAnswerTouches) {
    Tap("Level Button");
    EXPECT_EQ(TextOf("Level Number"), "2");
    Tap("Mode Button");
    EXPECT_EQ(TextOf("Mode Button Label"), "Survival");
    EXPECT_FALSE(GameManager::Instance->classicMode);
    // Survival always starts at level 1: the level button stands disabled until Classic is back.
    EXPECT_FALSE(engine.scene().Find("Level Button")->GetComponent<Button>()->interactable);
    // A tap that must do nothing: the level stays at 2 here and reads 3 after the one tap made in
    // Classic. A 4 there would mean this tap had counted.
    Tap("Level Button");
    EXPECT_EQ(TextOf("Level Number"), "2");
    Tap("Mode Button");
    EXPECT_TRUE(engine.scene().Find("Level Button")->GetComponent<Button>()->interactable);
    Tap("Level Button");
    EXPECT_EQ(TextOf("Level Number"), "3");
    Tap("Menu SFX Mute");
    EXPECT_TRUE(SaveManager::Instance->state.sfxMuted);

    Tap("Shop Button");
    EXPECT_TRUE(Shown(menu->ballSelectPanel));
    EXPECT_FALSE(Shown(menu->mainMenuPanel));
    Tap("Shop Back");
    EXPECT_TRUE(Shown(menu->mainMenuPanel));
    EXPECT_FALSE(Shown(menu->ballSelectPanel));

    Tap("Tutorial Button");
    EXPECT_TRUE(Shown(menu->tutorialPanel));
    // Cards are counted by name from 1 up to the first missing number, so a card added to the
    // tutorial needs no change here.
    int cards = 0;
    while (engine.scene().Find("Tutorial Card " + std::to_string(cards + 1))) ++cards;
    // With a single card the loop below would make no pass and the Next and Back checks would be
    // skipped unnoticed.
    ASSERT_GE(cards, 2);
    // A control put aside is inactive, so it is looked for among all of the tutorial's.
    const auto active = [&](const char* name) {
        for (const Button* button : menu->tutorialPanel->gameObject().GetComponentsInChildren<Button>(true))
            if (button->gameObject().name == name) return button->gameObject().activeInHierarchy();
        // The failure is recorded as well as returning false; otherwise a misspelt name would
        // satisfy the EXPECT_FALSE checks.
        ADD_FAILURE() << "no " << name;
        return false;
    };
    // Stops one short of the end: with 3 cards it taps Next on cards 1 and 2, expects Back only on
    // card 2, and leaves card 3 open for the checks that follow.
    for (int card = 0; card + 1 < cards; ++card) {
        SCOPED_TRACE("card " + std::to_string(card + 1));
        EXPECT_EQ(TextOf("Tutorial Next Label"), "Next");
        EXPECT_EQ(active("Tutorial Back"), card > 0) << "Back only where there is a card behind";
        EXPECT_TRUE(active("Tutorial Close"));
        Tap("Tutorial Next");
    }
    EXPECT_EQ(TextOf("Tutorial Next Label"), "Got it") << "the last card's button says it closes";
    EXPECT_FALSE(active("Tutorial Close")) << "one way out of the last card";
    EXPECT_TRUE(active("Tutorial Back"));
    Tap("Tutorial Next");
    EXPECT_FALSE(Shown(menu->tutorialPanel)) << "the last card's button closes the tutorial";
    Tap("Tutorial Button");
    EXPECT_FALSE(active("Tutorial Back"));
    EXPECT_TRUE(active("Tutorial Close"));
    EXPECT_EQ(TextOf("Tutorial Next Label"), "Next") << "it opens again on the first card";
}

/// A Classic game played by touch that ends on `score`, with the mode's best at `best` before.
void MenuScreensTest::EndAGameOn(int score, int best) {
    // The old best must be in place before the game ends, since the panel already shows the
    // outcome of the comparison one frame after EndGame.
    SaveManager::Instance->state.classicHighScore = best;
    Tap("Play Button");
    // Written once the game is under way, so nothing done at the start of play can alter it.
    GameManager::Instance->score = score;
    GameManager::Instance->EndGame();
    engine.Step();
}

TEST_F(MenuScreensTest, TheGameOverPanelShowsScoreBestAndNewHighScoreAfterTheAdvert) {
    EndAGameOn(120, 90);
    EXPECT_EQ(TextOf("Final Best"), "Best 120") << "the best of the mode, beside the score";
    EXPECT_EQ(menu->scoreInfoText->text, "New High Score!");

    // The regular advert comes a second after the end and covers the panel while it runs.
    engine.RunFor(1.0f);
    ASSERT_TRUE(ads->isShowing());
    // Stops half a second before the advert's length is up, and the next run goes half a second
    // past it. The two checks so bracket the moment of closing.
    engine.RunFor(ads->settings().regularLength - 0.5f);
    ASSERT_TRUE(ads->isShowing());
    EXPECT_TRUE(menu->countingUp()) << "the count-up waits under the advert";
    engine.RunFor(1.0f);
    ASSERT_FALSE(ads->isShowing());

    // Closed: the player sees the count-up from the start, then the score, the best and the caption.
    EXPECT_LT(menu->countUpValue(), 120.0f * 0.2f);
    engine.RunFor(MainMenu::kCountUpSeconds + 0.1f);
    EXPECT_FALSE(menu->countingUp());
    EXPECT_EQ(TextOf("Final Score"), "120");
    EXPECT_EQ(TextOf("Final Best"), "Best 120");
    EXPECT_EQ(menu->scoreInfoText->text, "New High Score!");
    EXPECT_TRUE(Shown(menu->gameOverPanel));
}

TEST_F(MenuScreensTest, TheGameOverBestIsTheOldOneWhenTheScoreFallsShort) {
    EndAGameOn(120, 300);
    EXPECT_EQ(TextOf("Final Best"), "Best 300");
    EXPECT_EQ(menu->scoreInfoText->text, "You Scored");
}

TEST_F(MenuScreensTest, AllUnlockedReadsLightAndCentredOnTheBareBuyButton) {
    BallSelectPanel& shop = *engine.scene().FindObjectOfType<BallSelectPanel>();
    Tap("Shop Button");
    // Pays for 64 purchases at full price. The loop ends only when the shop marks all balls as
    // owned, so the balance has to outlast the purchases that takes; each ball is collected before
    // the next is bought.
    SaveManager::Instance->state.cuboids = 64 * shop.ballCost;
    while (!shop.allOwnedMarked()) {
        shop.PurchaseBall();
        shop.CollectBall();
    }
    engine.Step();
    const GameObject& label = *engine.scene().Find("Buy Label");
    ASSERT_EQ(label.GetComponent<Text>()->text, "All Unlocked");
    // Its ground is the dark shop screen now that the button's fill is gone.
    const Color ink = label.GetComponent<Text>()->color;
    // The smallest channel is tested, so a strong tint such as 1, 1, 0 fails just as a dark colour
    // does.
    EXPECT_GT(std::min({ink.r, ink.g, ink.b}), 0.8f) << "light on the dark screen";
    const CanvasRect text = engine.ui().RectOf(label);
    const CanvasRect button = engine.ui().RectOf(*engine.scene().Find("Buy Button"));
    // Middles are compared, not edges, so the label's box may be wider or narrower than the
    // button.
    EXPECT_NEAR(text.x + text.width * 0.5f, button.x + button.width * 0.5f, 1.0f) << "centred";
}

class FirstLaunchTest : public MenuScreensTest {
protected:
    FirstLaunchTest() : MenuScreensTest(false) {}
};

TEST_F(FirstLaunchTest, OpensOnTheTutorialOverTheMenu) {
    EXPECT_TRUE(Shown(menu->tutorialPanel)) << "no record stored yet: a new player";
    EXPECT_TRUE(Shown(menu->mainMenuPanel)) << "under it, for when it closes";
    // The tutorial lies over the menu, so it is closed before Play is tapped.
    Tap("Tutorial Close");
    EXPECT_FALSE(Shown(menu->tutorialPanel));
    Tap("Play Button");
    EXPECT_FALSE(GameManager::Instance->gameEnded);
}

TEST_F(MenuScreensTest, TheAdvertButtonGrantsCuboidsOnceTheAdvertIsWatched) {
    const int before = SaveManager::Instance->state.cuboids;
    Tap("Advert Button");
    ASSERT_TRUE(ads->isShowing());
    Tap("Play Button");
    EXPECT_TRUE(GameManager::Instance->gameEnded) << "the advert covers the menu";
    engine.RunFor(ads->settings().rewardedLength);
    EXPECT_EQ(SaveManager::Instance->state.cuboids, before + 20);
    // The balance has already changed when the advert runs out; the label on the menu gets another
    // tenth of a second to follow.
    engine.RunFor(0.1f);
    EXPECT_EQ(TextOf("Menu Cuboids Text"), std::to_string(before + 20));
}

}  // namespace
}  // namespace game::testing
