#pragma once
/// Short vibrations for the player's hands: the phone's motor in a page, a gamepad's rumble on
/// the desktop, and a recorder that only counts where there is nothing to shake (headless
/// runs and the tests).

#include <cstdint>

namespace engine {

class Gamepads;

class Haptics {
public:
    virtual ~Haptics() = default;
    /// One pulse of `milliseconds`, at `strength` from 0 (nothing) to 1 (the device's most).
    /// A device without a motor lets it pass.
    virtual void Vibrate(int milliseconds, float strength) = 0;
};

/// Shakes nothing; keeps count of the pulses asked for, so a test can see them.
class RecordedHaptics final : public Haptics {
public:
    void Vibrate(int milliseconds, float strength) override {
        ++pulses_;
        lastMilliseconds_ = milliseconds;
        lastStrength_ = strength;
    }
    int pulses() const { return pulses_; }
    int lastMilliseconds() const { return lastMilliseconds_; }
    float lastStrength() const { return lastStrength_; }

private:
    int pulses_ = 0;
    int lastMilliseconds_ = 0;
    float lastStrength_ = 0.0f;
};

/// Rumbles every gamepad that is plugged in (SDL's game controller rumble).
class PadRumble final : public Haptics {
public:
    explicit PadRumble(Gamepads& pads) : pads_(pads) {}
    void Vibrate(int milliseconds, float strength) override;

private:
    Gamepads& pads_;
};

}  // namespace engine
