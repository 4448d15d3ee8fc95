/*
 * Keeps one entry per pad, fed by SDL's controller events or directly through the setters, and
 * merges the entries whenever the input asks for buttons or an axis. Held buttons and axes are
 * state that can be read any number of times, while presses collect in one shared mask until they
 * are taken. Opening and closing need the subsystem's events, but the setters work without it and
 * make an entry with no handle.
 */
#include "platform/input/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Leaves `out` unset when it returns false, so callers must test the result before reading it.
bool ToPadButton(Uint8 sdlButton, PadButton& out) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        default:
            return false;
    }
}

}  // namespace

Gamepads::~Gamepads() {
    // Handles are closed while the subsystem is still up, before it is shut down below.
    for (auto& [id, pad] : pads_)
        if (pad.handle) SDL_GameControllerClose(pad.handle);
    pads_.clear();
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        // The last one out lets SDL go, as the window does.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

void Gamepads::StartSubsystem() {
    if (subsystemTried_) return;
    // Set before the attempt, so a failure is neither retried nor logged again, although the input
    // calls this on every polled frame.
    subsystemTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("no gamepads (") + SDL_GetError() + "): keyboard, mouse and touch still play");
        return;
    }
    subsystemStarted_ = true;
}

bool Gamepads::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad `which` is a device index; for a removed one it is the instance id
            // that keys `pads_`.
            Open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button;
            if (ToPadButton(event.cbutton.button, button))
                SetButton(event.cbutton.which, button, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The raw range is lopsided: -32768 / 32767 falls just below -1, so the clamp brings
            // it back.
            const float value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) SetAxis(event.caxis.which, PadAxis::LeftX, value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) SetAxis(event.caxis.which, PadAxis::LeftY, -value);
            return true;
        }
        default:
            return false;
    }
}

void Gamepads::SetButton(int32_t pad, PadButton button, bool down) {
    // Creates the entry for a pad not seen before, with no handle.
    Pad& p = pads_[pad];
    if (down) {
        // Only a change from up to down counts, so a repeated down on the same pad adds no second
        // press.
        if ((p.held & Bit(button)) == 0) pendingPresses_ |= Bit(button);
        p.held |= Bit(button);
    } else {
        p.held &= ~Bit(button);
    }
}

void Gamepads::SetAxis(int32_t pad, PadAxis axis, float value) {
    pads_[pad].axes[static_cast<int>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void Gamepads::ReleaseAll() {
    // Entries and their handles stay, so the pads go on working. Presses already noted also stay
    // until they are taken.
    for (auto& [id, pad] : pads_) {
        pad.held = 0;
        pad.axes[0] = pad.axes[1] = 0.0f;
    }
}

unsigned Gamepads::HeldButtons() const {
    unsigned held = 0;
    for (const auto& [id, pad] : pads_) held |= pad.held;
    return held;
}

float Gamepads::Axis(PadAxis axis) const {
    float furthest = 0.0f;
    for (const auto& [id, pad] : pads_) {
        const float v = pad.axes[static_cast<int>(axis)];
        // Compares by size but keeps the sign: -0.8 on one pad beats 0.5 on another and gives
        // -0.8. On a tie the lower instance id wins.
        if (std::abs(v) > std::abs(furthest)) furthest = v;
    }
    return furthest;
}

unsigned Gamepads::TakePresses() {
    // Kept apart from `held`, so a button pressed and let go between two calls still shows up
    // once.
    const unsigned presses = pendingPresses_;
    pendingPresses_ = 0;
    return presses;
}

int Gamepads::connected() const {
    // Entries made only by events have no handle and are not counted.
    return static_cast<int>(std::count_if(pads_.begin(), pads_.end(), [](const auto& p) { return p.second.handle; }));
}

void Gamepads::Rumble(int milliseconds, float strength) {
    if (milliseconds <= 0) return;
    // The clamp keeps the product within 16 bits, and the cast cuts the fraction: 0.5 becomes
    // 32767. Both motors get the same level.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    for (auto& [id, pad] : pads_)
        if (pad.handle) SDL_GameControllerRumble(pad.handle, level, level, static_cast<Uint32>(milliseconds));
}

void Gamepads::Open(int deviceIndex) {
    if (!subsystemStarted_ || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        Log::Warning(std::string("a gamepad could not be opened (") + SDL_GetError() + ")");
        return;
    }
    // Device indices shift as pads come and go, so the entry is keyed by the instance id, which
    // stays with the pad while it is connected.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    Pad& pad = pads_[instance];
    // Opening a pad already open hands out the same pad again; one handle is kept.
    if (pad.handle) {
        // SDL counts how often a controller is opened, so this gives back only the extra opening
        // and the kept handle stays valid.
        SDL_GameControllerClose(handle);
        return;
    }
    pad.handle = handle;
}

void Gamepads::Close(int32_t instance) {
    auto it = pads_.find(instance);
    if (it == pads_.end()) return;
    if (it->second.handle) SDL_GameControllerClose(it->second.handle);
    // Dropping the entry also drops what it held, so a pad pulled out with a button down does not
    // leave it stuck.
    pads_.erase(it);
}

}  // namespace engine
