// The focus ring in the main scene as the app builds it, moved by the keyboard's and a pad's
// events: it rings the controls of the screen on top, Enter presses the ringed one, and a
// screen built later takes part with nothing but its buttons.
#include "game/ui/FocusRing.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/scene/SceneContent.h"
#include "game/scene/UiBuilder.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/ui/MenuScene.h"

namespace game::testing {
namespace {

using namespace engine;

// The MenuScene base has built the scene and run a frame before this constructor's body looks up
// the ring. Its default arguments store a record first, so the tutorial doesn't open by itself and
// each test starts on the main menu.
class FocusRingTest : public ::testing::Test, public MenuScene {
protected:
    FocusRingTest() { ring = engine.scene().FindObjectOfType<FocusRing>(); }
    // Feeds a key-down through the same Input that takes SDL's events. No key-up follows, yet
    // repeated calls with one key are each expected to act, as the Shift-Tab walk below needs.
    // Shift is given by `mod` alone, without an event of its own. The second step leaves a frame
    // for what the press started.
    void Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        engine.input().HandleEvent(e);
        engine.Step();
        engine.Step();
    }
    // Holds the button for one frame and releases it for the next, so that pressing the same
    // button again is a new press and not one long hold.
    void Pad(PadButton button) {
        engine.input().gamepads().SetButton(0, button, true);
        engine.Step();
        engine.input().gamepads().SetButton(0, button, false);
        engine.Step();
    }
    std::string Ringed() const { return ring->focused() ? ring->focused()->gameObject().name : "<none>"; }

    FocusRing* ring = nullptr;
};

TEST_F(FocusRingTest, ArrowsAndTabMoveTheRingOverTheMenuAndEnterPressesIt) {
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->shown()) << "hidden until a key asks for it";
    Key(SDLK_DOWN);
    ASSERT_TRUE(ring->shown());
    EXPECT_EQ(Ringed(), "Play Button") << "the first press shows where it starts";
    // The ring is drawn round the control, over every screen.
    const CanvasRect frame = engine.ui().RectOf(ring->ring->gameObject());
    const CanvasRect play = engine.ui().RectOf(*engine.scene().Find("Play Button"));
    // All four sides are compared strictly: a ring the same size as the button, or shifted off it,
    // fails at least one of them.
    EXPECT_LT(frame.x, play.x);
    EXPECT_GT(frame.x + frame.width, play.x + play.width);
    EXPECT_LT(frame.y, play.y);
    EXPECT_GT(frame.y + frame.height, play.y + play.height);
    EXPECT_EQ(engine.ui().AlphaOf(ring->ring->gameObject()), 1.0f);

    Key(SDLK_DOWN);
    EXPECT_EQ(Ringed(), "Mode Button");
    Key(SDLK_RIGHT);
    EXPECT_EQ(Ringed(), "Shop Button") << "right of the mode button, on the row below its best";
    // Left is not an undo of Right: Right went from Mode to Shop, but Left from Shop lands on
    // Level. The target depends on where the controls lie, not on where the ring came from.
    Key(SDLK_LEFT);
    EXPECT_EQ(Ringed(), "Level Button");
    Key(SDLK_UP);
    EXPECT_EQ(Ringed(), "Mode Button");
    Key(SDLK_RETURN);
    EXPECT_FALSE(GameManager::Instance->classicMode) << "Enter pressed the ringed mode switch";
    EXPECT_TRUE(GameManager::Instance->gameEnded) << "and not Play";

    // Tab walks the reading order, Shift-Tab back, round the ends.
    const std::vector<Button*> order = ring->Controls();
    ASSERT_GE(order.size(), 6u);
    // The two bounds below guard the indexing. If the ringed control were not in the list, `at`
    // would equal order.size() and the second would stop the test; `at` of 0 would make the
    // unsigned at - 1 wrap round.
    const auto at = static_cast<size_t>(std::find(order.begin(), order.end(), ring->focused()) - order.begin());
    ASSERT_GE(at, 1u) << "the mode switch comes after Play in reading order";
    ASSERT_LT(at + 1, order.size());
    Key(SDLK_TAB);
    EXPECT_EQ(ring->focused(), order[at + 1]);
    // The Tab above left the ring at at + 1, so it takes two steps back, over `at`, to reach at -
    // 1.
    Key(SDLK_TAB, KMOD_LSHIFT);
    Key(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(ring->focused(), order[at - 1]);
    // Makes at - 1 presses, enough to reach the first control: with `at` 3 the ring is on 2 and
    // moves twice, with `at` 1 it is there already and the loop doesn't run.
    for (size_t back = at - 1; back > 0; --back) Key(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(ring->focused(), order[0]);
    // Uses the right Shift where the steps above used the left, so both are covered, and goes
    // backwards off the first control to reach the last.
    Key(SDLK_TAB, KMOD_RSHIFT);
    EXPECT_EQ(ring->focused(), order.back());

    // A finger on the screen puts the keys' ring away.
    engine.input().SetScriptedTouch(Vector2{1.0f, 1.0f});
    engine.Step();
    engine.input().SetScriptedTouch(std::nullopt);
    engine.Step();
    EXPECT_FALSE(ring->shown());
    // shown() tells only the ring's own state; the alpha tells whether it is still drawn.
    EXPECT_EQ(engine.ui().AlphaOf(ring->ring->gameObject()), 0.0f);
}

TEST_F(FocusRingTest, ThePadsDpadStickAndAWorkTheRingToo) {
    Pad(PadButton::DpadDown);
    EXPECT_EQ(Ringed(), "Play Button");
    Pad(PadButton::DpadDown);
    EXPECT_EQ(Ringed(), "Mode Button");
    // A push of the stick moves it once, however long it is held.
    engine.input().gamepads().SetAxis(0, PadAxis::LeftX, 0.9f);
    engine.RunFor(0.5f);
    EXPECT_EQ(Ringed(), "Shop Button");
    // Centring the stick for a frame ends the first push, so the one on LeftY counts as a new
    // push.
    engine.input().gamepads().SetAxis(0, PadAxis::LeftX, 0.0f);
    engine.Step();
    // Up is positive here, the opposite of SDL's raw stick axis, where positive y is down.
    engine.input().gamepads().SetAxis(0, PadAxis::LeftY, 1.0f);
    engine.Step();
    engine.input().gamepads().SetAxis(0, PadAxis::LeftY, 0.0f);
    engine.Step();
    EXPECT_EQ(Ringed(), "Play Button") << "the stick's y points up";
    Pad(PadButton::DpadDown);
    ASSERT_EQ(Ringed(), "Mode Button");
    Pad(PadButton::A);
    EXPECT_FALSE(GameManager::Instance->classicMode) << "A pressed the ringed control";
}

TEST_F(FocusRingTest, ItKeepsToTheScreenOnTopAndOutOfAGameInPlay) {
    Tap("Tutorial Button");
    Key(SDLK_TAB);
    EXPECT_EQ(Ringed(), "Tutorial Next") << "the tutorial's main control, not the menu's under it";
    // Goes over the whole list as well as the ringed control, since a covered button left in it
    // could still be reached by a later Tab.
    for (Button* control : ring->Controls())
        EXPECT_NE(control->gameObject().name, "Play Button") << "the menu lies under the tutorial";
    Key(SDLK_ESCAPE);
    ASSERT_FALSE(Shown(menu->tutorialPanel));
    // No arrow or Tab comes between Escape and this check: the ring moves by itself when the
    // screen on top changes.
    EXPECT_EQ(Ringed(), "Play Button") << "back on the menu, the ring starts over there";

    Key(SDLK_RETURN);
    ASSERT_FALSE(GameManager::Instance->gameEnded);
    Key(SDLK_DOWN);
    EXPECT_FALSE(ring->shown()) << "in play the arrows steer the puck";
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(hud->paused);
    // The ring was hidden in play, so this first press only shows it on the starting control; the
    // next one moves it.
    Key(SDLK_DOWN);
    EXPECT_EQ(Ringed(), "Resume Button") << "the pause menu's main control first";
    Key(SDLK_DOWN);
    EXPECT_EQ(Ringed(), "Quit Button");
    Key(SDLK_SPACE);
    // Quit is given 1.2 seconds of frames before the check, where the other presses are checked
    // straight after Key's two steps.
    engine.RunFor(1.2f);
    EXPECT_TRUE(GameManager::Instance->gameEnded) << "Space pressed Quit";
}

TEST_F(FocusRingTest, OnTheGameOverPanelEnterPlaysAgainAndEscapeGoesBack) {
    // ASSERT macros need a function returning void, which this lambda is. A failure in it leaves
    // only the lambda, and the test carries on after the call.
    const auto endAGame = [&] {
        Tap("Play Button");
        ASSERT_FALSE(GameManager::Instance->gameEnded);
        GameManager::Instance->EndGame();
        engine.Step();
        ASSERT_TRUE(Shown(menu->gameOverPanel));
    };
    endAGame();
    Key(SDLK_RETURN);
    EXPECT_FALSE(GameManager::Instance->gameEnded) << "Enter is Play again";
    // This game was started by Enter on the panel, not by a tap on Play, so Escape is tried on a
    // panel that has already been used once.
    GameManager::Instance->EndGame();
    engine.Step();
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(Shown(menu->mainMenuPanel)) << "Escape goes back to the menu";
    EXPECT_FALSE(Shown(menu->gameOverPanel));
}

TEST_F(FocusRingTest, AScreenBuiltLaterTakesPartWithNothingButItsButtons) {
    UiBuilder ui(*content);
    // Order 80 puts the screen over the main menu and it is shown from the start, so the ring must
    // take its controls from here. Nothing registers it with the ring.
    GameObject& screen = ui.Screen({.name = "Later Screen", .order = 80, .shown = true});
    int pressed = 0;
    ui.PillButton(screen, {.name = "Later Top", .position = {0.0f, 200.0f}, .size = {400.0f, 150.0f}});
    ui.PillButton(
        screen, {.name = "Later Bottom", .position = {0.0f, -200.0f}, .size = {400.0f, 150.0f}, .onClick = [&pressed] {
                     ++pressed;
                 }});
    engine.Step();
    Key(SDLK_TAB);
    EXPECT_EQ(Ringed(), "Later Top");
    Key(SDLK_DOWN);
    EXPECT_EQ(Ringed(), "Later Bottom");
    Key(SDLK_RETURN);
    EXPECT_EQ(pressed, 1);
    // Had Enter reached the Play button as well, a game would be running and gameEnded would be
    // false.
    EXPECT_TRUE(GameManager::Instance->gameEnded) << "the menu under it got nothing";
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

/// The titles of the tutorial's cards, in order.
std::vector<std::string> CardTitles(MenuScene& scene) {
    // The titles are copied out as strings because the callers destroy the scene before they
    // compare them.
    std::vector<std::string> titles;
    for (const Text* text : scene.menu->tutorialPanel->gameObject().GetComponentsInChildren<Text>(true))
        if (text->gameObject().name == "Card Title") titles.push_back(text->text);
    return titles;
}

TEST(TutorialKeysCardTest, TheKeysHaveACardWhereKeysAreAtHandAndNoneWhereFingersPlay) {
    // One scene at a time: each has its own controller.
    std::vector<std::string> withKeys, forFingers;
    {
        MenuScene desktop;
        withKeys = CardTitles(desktop);
    }
    {
        EngineConfig touch;
        touch.touchFirst = true;
        MenuScene phone(touch);
        forFingers = CardTitles(phone);
    }
    // Stops the test here if there are no titles, since back() on an empty vector is undefined.
    ASSERT_FALSE(withKeys.empty());
    EXPECT_EQ(withKeys.back(), "Keys and gamepads");
    EXPECT_NE(std::find(withKeys.begin(), withKeys.end(), "Flick to hit harder"), withKeys.end());
    // Exactly one card differs. The checks above find two different titles in withKeys, so
    // forFingers has at least one, and the search below can't pass merely because the list is
    // empty.
    EXPECT_EQ(forFingers.size() + 1, withKeys.size());
    EXPECT_EQ(std::find(forFingers.begin(), forFingers.end(), "Keys and gamepads"), forFingers.end());
}

}  // namespace
}  // namespace game::testing
