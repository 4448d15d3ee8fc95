#pragma once
/// Steers the puck from the keyboard and gamepads as a finger would: while a direction is
/// held, a finger of its own glides across the puck's area and the drag input follows it, so
/// the puck keeps every rule of the drag. The finger goes down where the puck stands, comes
/// up when the direction is let go, and gives way to a hand on the screen. It is held only
/// while a game runs and the clock does.

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/VirtualTouch.h"

namespace game {

using namespace engine;

class PuckDragInput;

class PuckStickInput : public Behaviour {
public:
    Ref<PuckDragInput> puckInput;  // the drag input it steers; its `gaming` switches this on
    StickBindings bindings;        // which keys and pad controls push which way
    float moveSpeed = 0.0f;        // world units per second of the finger at a full push
    Vector2 areaMin;               // lower left corner of where the finger may go, world units
    Vector2 areaMax;               // upper right corner
    int fingerId = kFingerId;      // the finger's id among the touches

    /// Far above any finger a hand or the mouse is given.
    static constexpr int kFingerId = 1000;

    void Update() override;

    /// The finger is down now (tests).
    bool steering() const { return touch && touch->down(); }

private:
    std::unique_ptr<VirtualTouch> touch;  // made on the first frame
};

}  // namespace game
