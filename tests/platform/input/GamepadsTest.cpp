// A pad plugged in and out through SDL's own virtual joystick, so the opening and closing of
// real controllers runs without one on the desk.
#include "platform/input/Gamepads.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

class GamepadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pads.StartSubsystem();
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "no game controller subsystem here";
    }
    /// What the frame loop does: SDL gathers the pads' news, the pads take their events.
    void Pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) pads.HandleEvent(event);
    }

    Gamepads pads;
};

TEST_F(GamepadsTest, APadPluggedInIsOpenedPlaysAndIsClosedWhenUnplugged) {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    Pump();
    EXPECT_EQ(pads.connected(), 1);

    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr) << "opened by the pads";
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Pump();
    EXPECT_NE(pads.HeldButtons() & Gamepads::Bit(PadButton::Start), 0u);
    EXPECT_NE(pads.TakePresses() & Gamepads::Bit(PadButton::Start), 0u);
    EXPECT_FLOAT_EQ(pads.Axis(PadAxis::LeftX), -1.0f);

    // Unplugged with Start held: closed, and nothing of it stays held.
    SDL_JoystickDetachVirtual(device);
    Pump();
    EXPECT_EQ(pads.connected(), 0);
    EXPECT_EQ(pads.HeldButtons(), 0u);
    EXPECT_EQ(pads.Axis(PadAxis::LeftX), 0.0f);
}

}  // namespace
}  // namespace engine
