#pragma once
/// A short vibration when a ball comes off the puck and when a block breaks, through the
/// engine's vibration (the phone's motor, a gamepad's rumble), while the player wants it.
/// Pulses closer together than `minimumGap` merge into the first, so a chain of breaks is
/// one buzz rather than a drone.

#include "game/flow/GameEvents.h"
#include "platform/core/Behaviour.h"

namespace game {

using namespace engine;

class HapticFeedback : public Behaviour {
public:
    bool enabled = true;              // the player's setting
    int puckHitMilliseconds = 30;     // pulse of a puck hit
    float puckHitStrength = 0.6f;     // 0 to 1
    int blockBreakMilliseconds = 18;  // pulse of a block break
    float blockBreakStrength = 0.35f;
    float minimumGap = 0.06f;  // real seconds from one pulse to the next

    void Awake() override;
    void OnGameEvent(GameEvent event);

private:
    void Pulse(int milliseconds, float strength);

    double lastPulse_ = -1.0e9;  // real time of the last pulse, seconds
};

}  // namespace game
