/*
 * Held keys, d-pad buttons and sticks become one direction, and that direction steers a virtual
 * finger which Input lists beside the real ones. The finger goes down when the direction stops
 * being zero, glides within its area and lifts when the direction returns to zero or a hand
 * touches the screen. Steering comes after the frame's Step, so touch.position() and touch.down()
 * change at once while Input's list shows the change one Frame later.
 */
#include "platform/input/VirtualTouch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Engine.h"

namespace engine {
namespace {

// Well away from 0, the id of the mouse and the first real finger, so that Mine() can't mistake a
// hand for the virtual finger.
constexpr int kFinger = 50;

// W is left unbound on purpose: one of the cases below holds it and expects no push.
StickBindings Arrows() {
    StickBindings b;
    b.left = {Key::Left, Key::A};
    b.right = {Key::Right, Key::D};
    b.up = {Key::Up};
    b.down = {Key::Down};
    b.deadZone = 0.2f;
    return b;
}

TEST(StickDirection, KeysPadsAndSticksMakeOneDirectionOfAtMostAFullPush) {
    struct Case {
        std::string name;
        std::vector<Key> keys;
        std::vector<PadButton> buttons;
        Vector2 stick;  // −1..1, y up
        Vector2 expected;
    };
    // Two full pushes at right angles are √2 long; scaled back to length 1, each part is about
    // 0.707.
    const float diagonal = 1.0f / std::sqrt(2.0f);
    // Past the dead zone the tilt is rescaled to start from zero: (0.6 − 0.2) / (1 − 0.2) = 0.5.
    // The tilt (0.15, −0.1) is only about 0.18 long and gives nothing. A key and a stick both
    // pushing right would add up to 2 and are cut to 1.
    const Case cases[] = {
        {"nothing held", {}, {}, {}, {0.0f, 0.0f}},
        {"either key of a side", {Key::D}, {}, {}, {1.0f, 0.0f}},
        {"both sides cancel", {Key::Left, Key::Right}, {}, {}, {0.0f, 0.0f}},
        {"a diagonal is no faster", {Key::Left, Key::Up}, {}, {}, {-diagonal, diagonal}},
        {"a key unbound pushes nothing", {Key::W}, {}, {}, {0.0f, 0.0f}},
        {"the d-pad", {}, {PadButton::DpadDown}, {}, {0.0f, -1.0f}},
        {"a stick inside the dead zone", {}, {}, {0.15f, -0.1f}, {0.0f, 0.0f}},
        {"a stick half past the dead zone", {}, {}, {0.6f, 0.0f}, {0.5f, 0.0f}},
        {"a stick fully tilted", {}, {}, {0.0f, 1.0f}, {0.0f, 1.0f}},
        {"a key and a stick together", {Key::Right}, {}, {1.0f, 0.0f}, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Engine engine;
        Input& input = engine.input();
        for (Key k : c.keys) input.HoldKey(k, true);
        for (PadButton b : c.buttons) input.gamepads().SetButton(0, b, true);
        // Set straight on the pads with y already up, so the flip that SDL's axis events need
        // plays no part.
        input.gamepads().SetAxis(0, PadAxis::LeftX, c.stick.x);
        input.gamepads().SetAxis(0, PadAxis::LeftY, c.stick.y);
        engine.Step();
        const Vector2 d = StickDirection(input, Arrows());
        EXPECT_NEAR(d.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(d.y, c.expected.y, 1e-4f) << c.name;
    }
}

class VirtualTouchTest : public ::testing::Test {
protected:
    /// One frame of the finger's life: steered after the frame's touches were made, as a
    /// behaviour does.
    void Frame(Vector2 direction) {
        engine.Step();
        touch.Steer(direction, startAt, kSpeed, area, kFrame);
    }
    // Null when the finger isn't listed, so tests assert on it before reading. Look it up again
    // after each Frame, since stepping changes the list.
    const Touch* Mine() {
        for (const Touch& t : engine.input().touches())
            if (t.fingerId == kFinger) return &t;
        return nullptr;
    }

    // At kFrame this is 120 / 60 = 2 pixels a frame for a full push.
    static constexpr float kSpeed = 120.0f;  // pixels per second
    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine;
    // Declared after engine because it is built from engine.input(); members are made in the order
    // they are declared.
    VirtualTouch touch{engine.input(), kFinger};
    // Two opposite corners, not a corner and a size: x runs from 100 to 400 and y from 50 to 300.
    ScreenArea area{{100.0f, 50.0f}, {400.0f, 300.0f}};
    Vector2 startAt{200.0f, 100.0f};
};

TEST_F(VirtualTouchTest, ItGoesDownWhereToldGlidesAtItsSpeedAndComesUpWhenLetGo) {
    Frame({0.0f, 0.0f});
    EXPECT_EQ(Mine(), nullptr) << "nothing held, no finger";

    Frame({1.0f, 0.0f});
    // The first Frame puts the finger down after its Step, so only the second one's Step lists it
    // as Began.
    Frame({1.0f, 0.0f});
    ASSERT_NE(Mine(), nullptr);
    EXPECT_EQ(Mine()->phase, TouchPhase::Began);
    EXPECT_EQ(Mine()->position, startAt);

    // A second at 120 px/s: 120 px to the right.
    for (int i = 0; i < 60; ++i) Frame({1.0f, 0.0f});
    ASSERT_NE(Mine(), nullptr);
    EXPECT_EQ(Mine()->phase, TouchPhase::Moved);
    // 200 + 60 × 2 = 320. The list is one steer behind, so touch.position() is already at 322.
    EXPECT_NEAR(Mine()->position.x, 320.0f, 0.01f);
    EXPECT_EQ(Mine()->position.y, startAt.y);

    // Past the edge it stays on the edge; half a push goes half as fast.
    for (int i = 0; i < 60; ++i) Frame({1.0f, 0.0f});
    EXPECT_FLOAT_EQ(touch.position().x, 400.0f);
    const float y = touch.position().y;
    for (int i = 0; i < 30; ++i) Frame({0.0f, 0.5f});
    // Half of 120 px/s for 30 frames, or half a second, is 30 pixels.
    EXPECT_NEAR(touch.position().y, y + 30.0f, 0.01f);

    Frame({0.0f, 0.0f});
    // A second Frame again: the first lets the finger go and this one's Step reports it as Ended.
    Frame({0.0f, 0.0f});
    ASSERT_NE(Mine(), nullptr);
    EXPECT_EQ(Mine()->phase, TouchPhase::Ended);
    EXPECT_FALSE(touch.down());
    Frame({0.0f, 0.0f});
    EXPECT_EQ(Mine(), nullptr);
}

TEST_F(VirtualTouchTest, ItStartsInsideItsAreaWhateverItIsTold) {
    startAt = {10.0f, 900.0f};
    Frame({-1.0f, 0.0f});
    // Each axis is clamped by itself: x from 10 up to 100, y from 900 down to 300. The first steer
    // only places the finger and doesn't move it yet.
    EXPECT_EQ(touch.position(), (Vector2{100.0f, 300.0f}));
}

TEST_F(VirtualTouchTest, AHandOnTheScreenWinsUntilItLifts) {
    Frame({1.0f, 0.0f});
    Frame({1.0f, 0.0f});
    ASSERT_TRUE(touch.down());

    // A mouse or a finger goes down: the virtual finger comes up at once and stays up.
    engine.input().SetScriptedTouch(Vector2{300.0f, 200.0f});
    // One Frame is enough: its Step lists the hand, and the steer that follows sees it and lets
    // go.
    Frame({1.0f, 0.0f});
    EXPECT_FALSE(touch.down());
    for (int i = 0; i < 10; ++i) Frame({1.0f, 0.0f});
    EXPECT_FALSE(touch.down());
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_EQ(engine.input().GetTouch(0).fingerId, 0) << "only the hand is on the screen";

    // The hand lifts while the key is still held: the finger comes back where it is told.
    engine.input().SetScriptedTouch(std::nullopt);
    startAt = {150.0f, 60.0f};
    // The hand is still listed in this Frame, as Ended, and that no longer holds the virtual
    // finger back.
    Frame({1.0f, 0.0f});
    EXPECT_TRUE(touch.down());
    EXPECT_EQ(touch.position(), startAt);
}

TEST_F(VirtualTouchTest, AFocusLossCancelsItAndItBeginsAfreshWhenSteeredAgain) {
    Frame({1.0f, 0.0f});
    Frame({1.0f, 0.0f});
    engine.input().LoseFocus();
    // Steered with nothing, so the finger doesn't go straight back down after the loss.
    Frame({0.0f, 0.0f});
    ASSERT_NE(Mine(), nullptr);
    EXPECT_EQ(Mine()->phase, TouchPhase::Canceled);
    Frame({0.0f, 1.0f});
    Frame({0.0f, 1.0f});
    ASSERT_NE(Mine(), nullptr);
    // Began, not Moved: after a cancel the finger is a new touch and not the old one carried on.
    EXPECT_EQ(Mine()->phase, TouchPhase::Began);
}

}  // namespace
}  // namespace engine
