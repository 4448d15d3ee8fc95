#pragma once
/// A finger that keys or a gamepad hold on the screen, so that whatever follows a finger
/// follows them too without knowing the difference. It goes down where it is told when a
/// direction starts being held, glides at a capped speed while it is held, keeps inside an
/// area, and comes up when the direction is let go. A hand on the screen (or the mouse) wins:
/// while another finger is down this one stays up.

#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace engine {

/// Which keys and pad controls push a direction, and how far the stick must tilt to count.
struct StickBindings {
    std::vector<Key> left, right, up, down;  // any of them held pushes that way
    bool padDpad = true;                     // the pads' D-pads push as the keys do
    bool padLeftStick = true;                // the pads' left sticks push by their tilt
    float deadZone = 0.25f;                  // stick tilt below this reads as centred, 0..1
};

/// The direction held in this frame: keys and D-pads give whole steps, a stick its tilt past
/// the dead zone (rescaled so that a full tilt is 1). Its length is at most 1.
Vector2 StickDirection(const Input& input, const StickBindings& bindings);

/// A rectangle of the screen in pixels, origin at the bottom left.
struct ScreenArea {
    Vector2 min, max;
    Vector2 Clamp(Vector2 p) const;
};

class VirtualTouch {
public:
    /// A finger of its own, `fingerId`, which no hand or mouse uses.
    VirtualTouch(Input& input, int fingerId);
    VirtualTouch(const VirtualTouch&) = delete;
    VirtualTouch& operator=(const VirtualTouch&) = delete;
    ~VirtualTouch();

    /// One frame. With a direction held (length up to 1) and no other finger down: the finger
    /// goes down at `startAt` if it is up, else it moves by direction × `speed` (pixels per
    /// second) × `seconds`; either way it stays inside `area`. Otherwise it comes up.
    void Steer(Vector2 direction, Vector2 startAt, float speed, const ScreenArea& area, float seconds);
    /// Comes up where it is, if it is down.
    void Lift();

    bool down() const;
    Vector2 position() const { return position_; }
    int fingerId() const { return fingerId_; }

private:
    Input& input_;
    int fingerId_;
    Vector2 position_;
};

}  // namespace engine
