/*
 * Passes each pulse on to the gamepads, which clamp its strength.
 */
#include "platform/haptics/Haptics.h"

#include "platform/input/Gamepads.h"

namespace engine {

void PadRumble::Vibrate(int milliseconds, float strength) { pads_.Rumble(milliseconds, strength); }

}  // namespace engine
