#pragma once
/// Everything the game can read of one frame's input: its touches, the keys and pad buttons
/// pressed and held, the left stick and a focus loss. A recording of these, frame by frame,
/// with each frame's length and the seed, plays a run back exactly.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/input/Touch.h"

namespace engine {

/// A touch of a recorded frame: the touch as the game saw it, and whether its finger was still
/// down once the frame began (a tap shorter than a frame shows Began with its finger already up).
struct FrameTouch {
    int fingerId = 0;
    Vector2 position;  // pixels, origin at the bottom left
    TouchPhase phase = TouchPhase::Began;
    bool held = false;

    bool operator==(const FrameTouch&) const = default;
};

struct InputFrame {
    std::vector<FrameTouch> touches;  // in the order their fingers went down
    uint32_t keysPressed = 0;         // bit per `Key`
    uint32_t keysHeld = 0;
    uint32_t padPressed = 0;  // bit per `PadButton`
    uint32_t padHeld = 0;
    std::array<float, 2> padAxes{};  // left stick x, y
    bool focusLost = false;

    bool operator==(const InputFrame&) const = default;
};

}  // namespace engine
