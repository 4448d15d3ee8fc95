/*
 * Advances game and real time by one clamped frame length.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float realSeconds) {
    // Negative input counts as 0, so the real clock never runs back.
    unscaledDeltaTime_ = std::clamp(realSeconds, 0.0f, maximumDeltaTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
}

}  // namespace engine
