// What one input reads frame by frame is written down and played into another, which must
// read the same: touches with their moves, keys, pads and focus, and which fingers are down.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/Input.h"

namespace engine {
namespace {

/// What the game reads of a frame, deltas and held fingers included.
struct Seen {
    std::vector<Touch> touches;
    bool held0 = false, held7 = false, other = false;
    bool keyW = false, heldW = false, focusLost = false, padA = false;
    float stick = 0.0f;
};

Seen Read(const Input& in) {
    Seen s;
    s.touches = in.touches();
    s.held0 = in.FingerHeld(0);
    s.held7 = in.FingerHeld(7);
    s.other = in.OtherFingerHeld(7);
    s.keyW = in.KeyPressed(Key::W);
    s.heldW = in.KeyHeld(Key::W);
    s.focusLost = in.focusLost();
    s.padA = in.PadPressed(PadButton::A);
    s.stick = in.PadAxisValue(PadAxis::LeftX);
    return s;
}

void ExpectSame(const Seen& a, const Seen& b, size_t frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    ASSERT_EQ(a.touches.size(), b.touches.size());
    for (size_t i = 0; i < a.touches.size(); ++i) {
        EXPECT_EQ(a.touches[i].fingerId, b.touches[i].fingerId);
        EXPECT_EQ(a.touches[i].position, b.touches[i].position);
        EXPECT_EQ(a.touches[i].deltaPosition, b.touches[i].deltaPosition);
        EXPECT_EQ(a.touches[i].phase, b.touches[i].phase);
    }
    EXPECT_EQ(a.held0, b.held0);
    EXPECT_EQ(a.held7, b.held7);
    EXPECT_EQ(a.other, b.other);
    EXPECT_EQ(a.keyW, b.keyW);
    EXPECT_EQ(a.heldW, b.heldW);
    EXPECT_EQ(a.focusLost, b.focusLost);
    EXPECT_EQ(a.padA, b.padA);
    EXPECT_EQ(a.stick, b.stick);
}

TEST(InputPlaybackTest, AFramePlayedBackReadsAsItDidWhenRecorded) {
    // Between frames: what hands, keys and pads do; finger 7 is moved by game code itself
    // (a virtual stick), so it moves again on playback as the game moves it.
    const std::vector<std::function<void(Input&)>> between = {
        [](Input& in) {
            in.FingerDown(0, {10, 20});
        },
        [](Input& in) {
            in.FingerMove(0, {15, 20});
        },
        [](Input& in) {
            in.HoldKey(Key::W, true);
            in.FingerDown(3, {50, 60});
            in.FingerUp(3, {50, 60});  // a tap shorter than a frame
        },
        [](Input& in) { in.gamepads().SetAxis(0, PadAxis::LeftX, -0.5f); },
        [](Input& in) { in.gamepads().SetButton(0, PadButton::A, true); },
        [](Input& in) { in.HoldKey(Key::W, false); },
        [](Input& in) { in.LoseFocus(); },
        [](Input& in) {
            in.FingerDown(0, {1, 2});
        },
        [](Input& in) {
            in.FingerUp(0, {3, 2});
        },
        [](Input&) {},
    };
    const auto game = [](Input& in, size_t frame) {
        if (frame == 1) in.FingerDown(7, {100, 100});
        if (frame == 3) in.FingerMove(7, {110, 100});
        if (frame == 8) in.FingerUp(7, {110, 100});
    };

    Engine recording;
    Input& rec = recording.input();
    rec.SetRecording(true);
    std::vector<InputFrame> frames;
    std::vector<Seen> seen;
    for (size_t f = 0; f < between.size(); ++f) {
        between[f](rec);
        rec.BeginFrame();
        frames.push_back(rec.recordedFrame());
        seen.push_back(Read(rec));
        game(rec, f);
    }

    Engine playing;
    Input& play = playing.input();
    play.StartPlayback();
    for (size_t f = 0; f < frames.size(); ++f) {
        play.PlayFrame(frames[f]);
        play.BeginFrame();
        ExpectSame(Read(play), seen[f], f);
        game(play, f);
    }
    EXPECT_FALSE(play.viewerInterrupted());
}

TEST(InputPlaybackTest, TheViewersHandsInterruptAndReachNothing) {
    Engine engine;
    Input& in = engine.input();
    in.StartPlayback();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    in.HandleEvent(down);
    in.PlayFrame({});
    in.BeginFrame();
    EXPECT_TRUE(in.viewerInterrupted());
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.FingerHeld(0));
}

}  // namespace
}  // namespace engine
