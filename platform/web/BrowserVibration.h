#pragma once
/// The phone's vibration motor, through the page's `navigator.vibrate`; browsers without it
/// (and desktops) let the pulse pass.

#include "platform/haptics/Haptics.h"

namespace engine {

class BrowserVibration final : public Haptics {
public:
    void Vibrate(int milliseconds, float strength) override;
};

}  // namespace engine
