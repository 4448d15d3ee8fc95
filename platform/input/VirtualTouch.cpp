/*
 * Turns held keys, D-pads and stick tilt into one direction, and drags a finger across the screen
 * with it through Input. StickDirection keeps no state; Steer takes such a direction each frame
 * and presses, moves or lifts the finger. Whether the finger is down is asked of Input, while its
 * last place is kept here for the next move and the release.
 */
#include "platform/input/VirtualTouch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool AnyHeld(const Input& input, const std::vector<Key>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return input.KeyHeld(k); });
}

/// A stick axis past the dead zone, rescaled so that the zone's edge is 0 and a full tilt 1.
float PastDeadZone(float value, float deadZone) {
    const float tilt = std::abs(value);
    // A dead zone of 1 or more would make the divisor below zero or negative, so it reads as
    // centred.
    if (tilt <= deadZone || deadZone >= 1.0f) return 0.0f;
    // With a dead zone of 0.25, a tilt of -0.625 gives 0.375 / 0.75 = 0.5, so the result is -0.5.
    return std::copysign(std::min(1.0f, (tilt - deadZone) / (1.0f - deadZone)), value);
}

}  // namespace

Vector2 StickDirection(const Input& input, const StickBindings& bindings) {
    Vector2 d;
    const bool dpad = bindings.padDpad;
    if (AnyHeld(input, bindings.left) || (dpad && input.PadHeld(PadButton::DpadLeft))) d.x -= 1.0f;
    if (AnyHeld(input, bindings.right) || (dpad && input.PadHeld(PadButton::DpadRight))) d.x += 1.0f;
    if (AnyHeld(input, bindings.up) || (dpad && input.PadHeld(PadButton::DpadUp))) d.y += 1.0f;
    if (AnyHeld(input, bindings.down) || (dpad && input.PadHeld(PadButton::DpadDown))) d.y -= 1.0f;
    if (bindings.padLeftStick) {
        d.x += PastDeadZone(input.PadAxisValue(PadAxis::LeftX), bindings.deadZone);
        d.y += PastDeadZone(input.PadAxisValue(PadAxis::LeftY), bindings.deadZone);
    }
    // Diagonals and keys with a stick together go no faster than one full push.
    return Vector2::ClampMagnitude(d, 1.0f);
}

Vector2 ScreenArea::Clamp(Vector2 p) const {
    // std::clamp is undefined when its low bound exceeds the high one, so swapped corners are put
    // in order first.
    return {std::clamp(p.x, std::min(min.x, max.x), std::max(min.x, max.x)),
            std::clamp(p.y, std::min(min.y, max.y), std::max(min.y, max.y))};
}

VirtualTouch::VirtualTouch(Input& input, int fingerId) : input_(input), fingerId_(fingerId) {}

VirtualTouch::~VirtualTouch() { Lift(); }

void VirtualTouch::Steer(Vector2 direction, Vector2 startAt, float speed, const ScreenArea& area, float seconds) {
    if (direction == Vector2{} || input_.OtherFingerHeld(fingerId_)) {
        Lift();
        return;
    }
    if (!down()) {
        position_ = area.Clamp(startAt);
        input_.FingerDown(fingerId_, position_);
        // The first frame only presses at the start; gliding begins with the next call.
        return;
    }
    position_ = area.Clamp(position_ + Vector2::ClampMagnitude(direction, 1.0f) * (speed * seconds));
    input_.FingerMove(fingerId_, position_);
}

void VirtualTouch::Lift() {
    if (down()) input_.FingerUp(fingerId_, position_);
}

bool VirtualTouch::down() const { return input_.FingerHeld(fingerId_); }

}  // namespace engine
