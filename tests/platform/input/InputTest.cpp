/*
 * Feeds a fresh engine made-up SDL events and scripted calls, then checks what game code would
 * read from its input. News goes in through HandleEvent or a scripted setter, and touches, keys,
 * pads and focus read differently after the next engine.Step(), so the tests alternate feeding,
 * stepping and reading. Small builders fill zeroed SDL events with just the fields a test needs.
 * No state is shared: a test makes its own Engine, and the table-driven ones make a new one per
 * row, so nothing held leaks into the next case.
 */
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"

namespace engine {
namespace {

// Keeps the order of the touch list, so comparing the whole vector checks the number of touches
// and their order along with the phases.
std::vector<TouchPhase> Phases(const Input& input) {
    std::vector<TouchPhase> phases;
    for (const Touch& t : input.touches()) phases.push_back(t.phase);
    return phases;
}

// Takes window coordinates, with y counted down from the top. A which of 0 stands for a real
// mouse; SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The event's button state stays zero, so a drag is recognised from the button event sent before
// it, not from the motion itself.
SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, with y counted down from the top,
// unlike the pixels of mouse events.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Scripted positions are already in the game's coordinates: they read back as given, with no flip
// of y as for the mouse.
TEST(Input, ScriptedFingerGoesThroughEveryPhase) {
    Engine engine;
    Input& input = engine.input();
    input.SetScriptedTouch(Vector2{100, 200});
    engine.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{100, 200}));

    // Nothing is set before this step: the scripted finger stays down where it was until told
    // otherwise.
    engine.Step();
    EXPECT_EQ(Phases(input), std::vector<TouchPhase>{TouchPhase::Stationary});

    input.SetScriptedTouch(Vector2{130, 190});
    engine.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the frame before: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{30, -10}));

    // Lifting gives no position, so the Ended touch has to report the last one known. It stays
    // listed for one frame, so that game code can see the end, and is gone on the step after.
    input.SetScriptedTouch(std::nullopt);
    engine.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{130, 190}));

    engine.Step();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, ScriptedFingersAreListedInTheOrderTheyWentDown) {
    Engine engine;
    Input& input = engine.input();
    input.PushScriptedTouches({{3, {10, 10}}});
    engine.Step();
    // A push is the full set of fingers down, not a change to it. Finger 1 is put first here on
    // purpose: the list must still show finger 3 first, because it went down earlier.
    input.PushScriptedTouches({{1, {50, 50}}, {3, {10, 10}}});
    engine.Step();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);

    // Finger 3 lifts by being left out; finger 1 stays.
    input.PushScriptedTouches({{1, {50, 50}}});
    engine.Step();
    EXPECT_EQ(Phases(input), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Stationary}));
    // The ended finger kept its slot for its last frame; now it is dropped and finger 1 moves from
    // index 1 to index 0. An index is therefore good for one frame, and following a finger across
    // frames takes its fingerId.
    engine.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
}

TEST(Input, MouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
    Engine engine;  // headless: a 540 × 960 screen at density 1
    Input& input = engine.input();
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    engine.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // The y is flipped against the height of the screen: 960 - 200 = 760.
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{100, 760}));

    engine.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    input.HandleEvent(MouseMotion(110, 180));
    engine.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // Moving up the window from 200 to 180 lowers SDL's y but raises the game's, from 760 to 780,
    // hence +20.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{10, 20}));

    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 110, 180));
    engine.Step();
    EXPECT_EQ(Phases(input), std::vector<TouchPhase>{TouchPhase::Ended});
    engine.Step();
    EXPECT_EQ(input.touchCount(), 0);

    // Moving with the button up is no touch at all.
    input.HandleEvent(MouseMotion(300, 300));
    engine.Step();
    EXPECT_EQ(input.touchCount(), 0);
}

// Both events arrive before one step, yet a touch shows one phase per frame. The end is held back
// to the following frame; if the two were merged, game code waiting for Began would miss the
// click.
TEST(Input, AClickShorterThanAFrameStillBeginsAndEnds) {
    Engine engine;
    Input& input = engine.input();
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 40, 40));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 40, 40));
    engine.Step();
    EXPECT_EQ(Phases(input), std::vector<TouchPhase>{TouchPhase::Began});
    engine.Step();
    EXPECT_EQ(Phases(input), std::vector<TouchPhase>{TouchPhase::Ended});
    engine.Step();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, MouseEventsMadeFromTouchesAreNotCountedTwice) {
    Engine engine;
    Input& input = engine.input();
    input.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    // The same touch again as SDL's mouse copy: 270 is half of 540 and 240 a quarter of 960. Its
    // which is what gets it dropped; counted, it would show as a second touch.
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));
    engine.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{270, 720}));
}

// Fractions scale by the 540 × 960 screen and y is flipped. Finger 1001 goes from x 0.25 × 540 =
// 135 to 0.5 × 540 = 270, a delta of 135, while its y is (1 - 0.75) × 960 = 240. SDL's own ids,
// such as 1001, are replaced by small numbers.
TEST(Input, FingerEventsBecomeTouchesInPixels) {
    Engine engine;
    Input& input = engine.input();
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.75f));
    engine.Step();
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 1001, 0.5f, 0.75f));
    engine.Step();
    ASSERT_EQ(input.touchCount(), 2);
    // The first finger on the screen is finger 0, like the mouse; the next one 1.
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{270, 240}));
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{135, 0}));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(1).position, (Vector2{270, 480}));

    input.HandleEvent(Finger(SDL_FINGERUP, 1001, 0.5f, 0.75f));
    engine.Step();
    EXPECT_EQ(Phases(input), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Stationary}));
    engine.Step();
    // Finger 0 is free again for the next one down.
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1003, 0.1f, 0.1f));
    engine.Step();
    // The reused number does not bring back the old place: the new finger went down after finger
    // 1, so it is finger 0 at index 1.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 0);
}

TEST(Input, FocusLossCancelsEveryTouchOnce) {
    Engine engine;
    Input& input = engine.input();
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    engine.Step();
    ASSERT_EQ(input.touchCount(), 2);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No button or finger comes up here, so the loss itself must end both touches. They read
    // Canceled rather than Ended, which lets game code tell an interruption from a real release.
    input.HandleEvent(focus);
    engine.Step();
    EXPECT_EQ(Phases(input), (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Canceled}));
    engine.Step();
    EXPECT_EQ(input.touchCount(), 0);

    // The button coming up afterwards is no new touch.
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    engine.Step();
    EXPECT_EQ(input.touchCount(), 0);
}

// With the scancode left unknown, a key has to be recognised by its sym, which the arrow tests
// below rely on. Letters need the scancode.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    return e;
}

// SDL marks the key-downs it sends while a key stays held with a nonzero repeat.
SDL_Event KeyDown(SDL_Keycode sym, bool repeat = false, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e = KeyEvent(SDL_KEYDOWN, sym, scancode);
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(InputKeys, AKeyReadsPressedForTheOneFrameAfterItWentDown) {
    Engine engine;
    Input& input = engine.input();
    input.PressKey(Key::Escape);
    // A press waits for the step, so all code running within a frame reads the same keys.
    EXPECT_FALSE(input.KeyPressed(Key::Escape)) << "not before the next frame";
    engine.Step();
    EXPECT_TRUE(input.KeyPressed(Key::Escape));
    EXPECT_FALSE(input.KeyPressed(Key::Enter));
    engine.Step();
    EXPECT_FALSE(input.KeyPressed(Key::Escape));

    // Pressed twice between two frames: one press.
    input.PressKey(Key::Space);
    input.PressKey(Key::Space);
    engine.Step();
    EXPECT_TRUE(input.KeyPressed(Key::Space));
    // Were presses queued or counted, the second one would show up on this frame.
    engine.Step();
    EXPECT_FALSE(input.KeyPressed(Key::Space));
}

TEST(InputKeys, KeyboardKeysBecomeTheKeysTheGameAnswers) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Key key;
        Uint16 mod = KMOD_NONE;
    };
    // The letters go by where they sit: on a French keyboard the key under W types Z.
    const Case cases[] = {
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, Key::Back},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, Key::Enter},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, Key::Space},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, Key::Left},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, Key::Right},
        {SDLK_UP, SDL_SCANCODE_UP, Key::Up},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, Key::Down},
        {SDLK_z, SDL_SCANCODE_W, Key::W},
        {SDLK_q, SDL_SCANCODE_A, Key::A},
        {SDLK_s, SDL_SCANCODE_S, Key::S},
        {SDLK_d, SDL_SCANCODE_D, Key::D},
        {SDLK_TAB, SDL_SCANCODE_TAB, Key::Tab},
        {SDLK_TAB, SDL_SCANCODE_TAB, Key::BackTab, KMOD_LSHIFT},
        {SDLK_TAB, SDL_SCANCODE_TAB, Key::BackTab, KMOD_RSHIFT},
    };
    // Holds every key named in the table above. A key added there belongs here too, or a wrong
    // press of it would go unnoticed in the other rows.
    const Key all[] = {Key::Escape, Key::Back, Key::Enter, Key::Space, Key::Left, Key::Right, Key::Up,
                       Key::Down,   Key::W,    Key::A,     Key::S,     Key::D,    Key::Tab,   Key::BackTab};
    for (const Case& c : cases) {
        Engine engine;
        Input& input = engine.input();
        SDL_Event down = KeyDown(c.sym, false, c.scancode);
        down.key.keysym.mod = c.mod;
        input.HandleEvent(down);
        engine.Step();
        // Checks the keys that must stay up as well as the expected one. With Shift and Tab, for
        // example, BackTab must read true and Tab false.
        for (const Key k : all) {
            EXPECT_EQ(input.KeyPressed(k), k == c.key) << SDL_GetKeyName(c.sym);
            EXPECT_EQ(input.KeyHeld(k), k == c.key) << SDL_GetKeyName(c.sym);
        }
    }

    // A held key's repeats and keys the game doesn't use press nothing.
    Engine engine;
    Input& input = engine.input();
    // A repeat with no first press before it, so a press read here could come from nothing but the
    // repeat.
    input.HandleEvent(KeyDown(SDLK_ESCAPE, true));
    input.HandleEvent(KeyDown(SDLK_F5, false, SDL_SCANCODE_F5));
    engine.Step();
    for (const Key k : all) EXPECT_FALSE(input.KeyPressed(k));
}

TEST(InputKeys, AKeyIsHeldFromTheFrameAfterItWentDownUntilTheFrameAfterItCameUp) {
    Engine engine;
    Input& input = engine.input();
    input.HandleEvent(KeyDown(SDLK_RIGHT));
    EXPECT_FALSE(input.KeyHeld(Key::Right));
    engine.Step();
    EXPECT_TRUE(input.KeyHeld(Key::Right));
    EXPECT_TRUE(input.KeyPressed(Key::Right));

    // Held with repeats: still held, never pressed again.
    input.HandleEvent(KeyDown(SDLK_RIGHT, true));
    engine.Step();
    EXPECT_TRUE(input.KeyHeld(Key::Right));
    EXPECT_FALSE(input.KeyPressed(Key::Right));

    input.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_RIGHT));
    EXPECT_TRUE(input.KeyHeld(Key::Right)) << "until the next frame";
    engine.Step();
    EXPECT_FALSE(input.KeyHeld(Key::Right));

    // The scripted hold does the same; a focus loss lets go of everything held.
    input.HoldKey(Key::A, true);
    engine.Step();
    EXPECT_TRUE(input.KeyHeld(Key::A));
    // No release is sent for A, so the focus loss alone has to let it go.
    input.LoseFocus();
    engine.Step();
    EXPECT_FALSE(input.KeyHeld(Key::A));
}

// The pad is SDL's joystick instance id, not its index among the devices.
SDL_Event PadButtonEvent(Uint32 type, SDL_JoystickID pad, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    return e;
}

// The value is SDL's raw range, -32768 to 32767, with a stick's y positive downwards.
SDL_Event PadAxisEvent(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

TEST(InputPads, ControllerButtonsPressForOneFrameAndHoldUntilTheyComeUp) {
    struct Case {
        Uint8 sdlButton;
        PadButton button;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    };
    for (const Case& c : cases) {
        Engine engine;
        Input& input = engine.input();
        // Pad 3 was not announced by an added event; its buttons count all the same, which is what
        // lets these tests run with no controller.
        input.HandleEvent(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 3, c.sdlButton));
        engine.Step();
        // The cast to int makes a failure print the button's number; a Uint8 would be streamed as
        // a character.
        EXPECT_TRUE(input.PadPressed(c.button)) << int{c.sdlButton};
        EXPECT_TRUE(input.PadHeld(c.button)) << int{c.sdlButton};
        engine.Step();
        EXPECT_FALSE(input.PadPressed(c.button)) << "one frame only";
        EXPECT_TRUE(input.PadHeld(c.button));
        input.HandleEvent(PadButtonEvent(SDL_CONTROLLERBUTTONUP, 3, c.sdlButton));
        engine.Step();
        EXPECT_FALSE(input.PadHeld(c.button));
    }

    // A button the game has no use for is no press of any.
    Engine engine;
    Input& input = engine.input();
    input.HandleEvent(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_GUIDE));
    engine.Step();
    for (const Case& c : cases) EXPECT_FALSE(input.PadPressed(c.button));
}

TEST(InputPads, TheStickReadsUpAsPositiveAndPadsMerge) {
    Engine engine;
    Input& input = engine.input();
    input.HandleEvent(PadAxisEvent(1, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    input.HandleEvent(PadAxisEvent(1, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // SDL's up
    engine.Step();
    EXPECT_FLOAT_EQ(input.PadAxisValue(PadAxis::LeftX), 1.0f);
    // The raw range is lopsided, yet both ends must reach a full 1: 32767 for X, and -32768 for Y
    // once its sign is turned.
    EXPECT_FLOAT_EQ(input.PadAxisValue(PadAxis::LeftY), 1.0f);

    // A second pad tilted further wins that axis; one at rest takes nothing away.
    input.HandleEvent(PadAxisEvent(2, SDL_CONTROLLER_AXIS_LEFTY, 0));
    input.HandleEvent(PadAxisEvent(1, SDL_CONTROLLER_AXIS_LEFTX, 8192));
    input.HandleEvent(PadAxisEvent(2, SDL_CONTROLLER_AXIS_LEFTX, -16384));
    input.HandleEvent(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 2, SDL_CONTROLLER_BUTTON_A));
    engine.Step();
    // Pad 1 gives about 0.25 and pad 2 about -0.5. The larger tilt wins with its sign kept; adding
    // them would give -0.25. The tolerance covers the small difference between dividing by 32767
    // and by 32768.
    EXPECT_NEAR(input.PadAxisValue(PadAxis::LeftX), -0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(input.PadAxisValue(PadAxis::LeftY), 1.0f);
    EXPECT_TRUE(input.PadHeld(PadButton::A));

    // A pad unplugged lets go of all it held.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal this is the instance id, matching the which of the button and axis events. For
    // an added event it is a device index.
    removed.cdevice.which = 2;
    input.HandleEvent(removed);
    engine.Step();
    // Pad 1's 8192 shows again with no new event from it, so the pads' values must be kept apart
    // and merged when read, not overwritten.
    EXPECT_NEAR(input.PadAxisValue(PadAxis::LeftX), 0.25f, 1e-3f);
    EXPECT_FALSE(input.PadHeld(PadButton::A));

    // So does every pad when the window loses its focus.
    input.LoseFocus();
    engine.Step();
    EXPECT_EQ(input.PadAxisValue(PadAxis::LeftX), 0.0f);
    EXPECT_EQ(input.PadAxisValue(PadAxis::LeftY), 0.0f);
}

TEST(InputPads, AddingAPadWithoutTheControllerSubsystemIsHarmless) {
    Engine engine;  // headless: no pads are opened
    Input& input = engine.input();
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 0;
    input.HandleEvent(added);
    engine.Step();
    EXPECT_EQ(input.gamepads().connected(), 0);
}

// The shown event goes first to prove that not just any window event counts as a loss.
TEST(InputKeys, HiddenWindowCountsAsFocusLossAndShownDoesNot) {
    // A page sent to a background tab reports its window hidden, not unfocused.
    Engine engine;
    Input& input = engine.input();
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.event = SDL_WINDOWEVENT_SHOWN;
    input.HandleEvent(window);
    engine.Step();
    EXPECT_FALSE(input.focusLost());
    window.window.event = SDL_WINDOWEVENT_HIDDEN;
    input.HandleEvent(window);
    engine.Step();
    EXPECT_TRUE(input.focusLost());
}

TEST(InputKeys, FocusLossReadsForOneFrameAndCancelsTouches) {
    Engine engine;
    Input& input = engine.input();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleEvent(focus);
    EXPECT_FALSE(input.focusLost());
    engine.Step();
    EXPECT_TRUE(input.focusLost());
    engine.Step();
    EXPECT_FALSE(input.focusLost());

    // The scripted loss does what the window's does.
    input.SetScriptedTouch(Vector2{50, 50});
    engine.Step();
    input.LoseFocus();
    engine.Step();
    EXPECT_TRUE(input.focusLost());
    EXPECT_EQ(Phases(input), std::vector<TouchPhase>{TouchPhase::Canceled});
    // The scripted touch was not cleared, yet it must not begin again after being canceled.
    engine.Step();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, BeingAskedToQuitEndsTheRun) {
    // The last window closed, and the desktop session (or the system) ending the program.
    for (const Uint32 type : {Uint32{SDL_QUIT}, Uint32{SDL_APP_TERMINATING}}) {
        SCOPED_TRACE(type);
        Engine engine;
        SDL_Event event{};
        event.type = type;
        engine.input().HandleEvent(event);
        // Read without a step in between: the request to quit takes effect inside HandleEvent,
        // unlike touches and keys, which wait for the next frame.
        EXPECT_TRUE(engine.quitRequested);
    }
}

}  // namespace
}  // namespace engine
