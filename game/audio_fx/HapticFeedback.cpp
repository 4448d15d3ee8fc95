/*
 * Listens to the game controller's events from Awake on and turns puck hits and block breaks into
 * vibrations that share one time gate.
 */
#include "game/audio_fx/HapticFeedback.h"

#include "game/flow/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"

namespace game {

void HapticFeedback::Awake() {
    if (GameManager* controller = GameManager::Instance) controller->events.Listen(*this);
}

void HapticFeedback::OnGameEvent(GameEvent event) {
    if (!enabled) return;
    if (event == GameEvent::PuckHit) Pulse(puckHitMilliseconds, puckHitStrength);
    if (event == GameEvent::BlockBroken) Pulse(blockBreakMilliseconds, blockBreakStrength);
}

void HapticFeedback::Pulse(int milliseconds, float strength) {
    const double now = time().unscaledTimeAsDouble();
    // A dropped pulse leaves lastPulse_ alone: with a gap of 0.06, calls at 1.00, 1.05 and 1.07
    // vibrate at 1.00 and 1.07.
    if (now - lastPulse_ < static_cast<double>(minimumGap)) return;
    lastPulse_ = now;
    engine().haptics().Vibrate(milliseconds, strength);
}

}  // namespace game
