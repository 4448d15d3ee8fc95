/*
 * Checks how MenuKeys turns back, confirm, pause, main button and loss of focus into menu and game
 * actions, calling its methods directly instead of sending key events. BuildKeys wires it to bare
 * panels and one Play button, not to the real main scene. It must run first in each test, as the
 * fixture's pointers are null until then. Results are read from the press counter, the HUD's
 * paused flag, the engine's time scale and the controller's gameEnded.
 */
#include "game/ui/MenuKeys.h"

#include <gtest/gtest.h>

#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::testing {
namespace {

class MenuKeysTest : public FlowTest {
protected:
    void BuildKeys() {
        Build([&](GameManager& gm) {
            Scene& scene = engine.scene();
            GameObject& object = scene.CreateObject("Menus");
            menu = &object.AddComponent<MainMenu>();
            hud = &object.AddComponent<GameplayHud>();
            menu->mainMenuPanel = &scene.CreateObject("Main").AddComponent<PanelGroup>();
            menu->gameOverPanel = &scene.CreateObject("Over").AddComponent<PanelGroup>();
            menu->ballSelectPanel = &scene.CreateObject("Shop").AddComponent<PanelGroup>();
            menu->tutorialPanel = &scene.CreateObject("Tutorial").AddComponent<PanelGroup>();
            // Only the main panel is left showing, so each test starts with the main menu on top
            // and nothing over it.
            for (const Ref<PanelGroup>& panel : {menu->gameOverPanel, menu->ballSelectPanel, menu->tutorialPanel})
                panel->Hide();
            hud->pauseMenuPanelSet = &scene.CreateObject("Pause").AddComponent<PanelGroup>();
            hud->pauseMenuPanelSet->Hide();
            play = &scene.CreateObject("Play").AddComponent<Button>();
            // Counts the press and then really starts a game. Tests that just need a running game
            // call menu->Play() themselves, which leaves the count at 0.
            play->onClick = [this] {
                ++presses;
                menu->Play();
            };
            // MenuKeys and the GameManager get the same menu and HUD, so both act on one state.
            // mainButtons stays empty here; the tests that need it fill it in.
            keys = &object.AddComponent<MenuKeys>();
            keys->mainMenu = menu;
            keys->gameplayHud = hud;
            keys->playButton = play;
            gm.mainMenu = menu;
            gm.gameplayHud = hud;
        });
    }
    MainMenu* menu = nullptr;
    GameplayHud* hud = nullptr;
    Button* play = nullptr;
    MenuKeys* keys = nullptr;
    int presses = 0;
};

TEST_F(MenuKeysTest, BackPausesAndResumesOnlyARunningGame) {
    BuildKeys();
    keys->PressBack();
    EXPECT_FALSE(hud->paused) << "nothing to pause on the menu";
    menu->Play();
    keys->PressBack();
    EXPECT_TRUE(hud->paused);
    // The flag alone would not stop the game's clock, so the time scale is checked with it.
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    keys->PressBack();
    EXPECT_FALSE(hud->paused);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
}

TEST_F(MenuKeysTest, LosingFocusPausesARunningGameButNeverResumesIt) {
    BuildKeys();
    keys->LoseFocus();
    EXPECT_FALSE(hud->paused);
    menu->Play();
    keys->LoseFocus();
    EXPECT_TRUE(hud->paused);
    // A toggle like the one behind PressBack would resume the game on this second call.
    keys->LoseFocus();
    EXPECT_TRUE(hud->paused);
}

TEST_F(MenuKeysTest, ConfirmPressesPlayOnlyWhenTheMainMenuIsOnTop) {
    BuildKeys();
    menu->ToggleBallSelect(true);
    keys->PressConfirm();
    EXPECT_EQ(presses, 0) << "the shop covers the menu";
    menu->ToggleBallSelect(false);
    menu->ToggleTutorialPanel(true);
    keys->PressConfirm();
    EXPECT_EQ(presses, 0) << "the tutorial covers the menu";
    menu->ToggleTutorialPanel(false);

    keys->PressConfirm();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(controller->gameEnded);
    keys->PressConfirm();
    EXPECT_EQ(presses, 1) << "no second start during a game";
}

TEST_F(MenuKeysTest, APadsAPressesTheMainButtonOfTheTopmostScreenShown) {
    BuildKeys();
    int nexts = 0;
    Button& next = engine.scene().CreateObject("Next").AddComponent<Button>();
    next.onClick = [&] { ++nexts; };
    Button& buy = engine.scene().CreateObject("Buy").AddComponent<Button>();
    buy.interactable = false;  // too few cuboids
    buy.onClick = [] { FAIL() << "a button that can't be pressed"; };
    // Listed from the topmost screen down: the first one shown takes the press, even when its
    // button can't be used. With the shop open the main panel is still in the list below it, yet
    // Play must not be pressed.
    keys->mainButtons = {{menu->tutorialPanel, &next}, {menu->ballSelectPanel, &buy}, {menu->mainMenuPanel, play}};

    struct Case {
        const char* name;
        bool tutorial, shop;
        int nexts, plays;
    };
    // The menu alone has to come last, because its press on Play starts a game, and the checks
    // after the loop rely on that game and on `presses` being 1.
    for (const Case& c :
         {Case{"the tutorial over the menu", true, false, 1, 0},
          Case{"the shop takes the press it can't use", false, true, 0, 0},
          Case{"the tutorial over the shop", true, true, 1, 0}, Case{"the menu alone", false, false, 0, 1}}) {
        // Both counters start again at 0, so the expected numbers are for one case, not running
        // totals.
        nexts = 0;
        presses = 0;
        menu->ToggleTutorialPanel(c.tutorial);
        menu->ToggleBallSelect(c.shop);
        keys->PressMainButton();
        EXPECT_EQ(nexts, c.nexts) << c.name;
        EXPECT_EQ(presses, c.plays) << c.name;
    }

    // In a game no screen of the list is up, and A does nothing.
    ASSERT_FALSE(controller->gameEnded);
    keys->PressMainButton();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(hud->paused);
}

TEST_F(MenuKeysTest, StartPausesAndResumesAGameAndOnTheMenuPressesPlay) {
    BuildKeys();
    keys->mainButtons = {{menu->mainMenuPanel, play}};
    // The same call does two jobs: with no game running it presses the main menu's button, and
    // from then on it switches the pause on and off. The final count of 1 shows that resuming
    // didn't press Play again.
    keys->PressPause();
    EXPECT_EQ(presses, 1);
    ASSERT_FALSE(controller->gameEnded);
    keys->PressPause();
    EXPECT_TRUE(hud->paused);
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    keys->PressPause();
    EXPECT_FALSE(hud->paused);
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace game::testing
