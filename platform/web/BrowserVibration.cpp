#include "platform/web/BrowserVibration.h"

#include <emscripten.h>

namespace engine {

void BrowserVibration::Vibrate(int milliseconds, float strength) {
    // A phone's motor has one strength: a weaker pulse is a shorter one.
    const int length = static_cast<int>(static_cast<float>(milliseconds) * strength + 0.5f);
    if (length <= 0) return;
    EM_ASM(
        {
            if (typeof navigator != 'undefined' && navigator.vibrate) navigator.vibrate($0);
        },
        length);
}

}  // namespace engine
