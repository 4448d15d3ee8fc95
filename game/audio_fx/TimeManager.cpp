#include "game/audio_fx/TimeManager.h"

#include "game/Names.h"
#include "game/ui/GameplayHud.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace game {

void TimeManager::DoSlowmotion() {
    Time& clock = time();
    clock.timeScale = slowdownFactor;
    clock.fixedDeltaTime = clock.timeScale * kBaseFixedStep;
    // Dropped to almost nothing; the next frame step brings it up to the time scale.
    if (masterAudio) masterAudio->SetFloat(mixer::kMasterPitch, 0.02f);
}

void TimeManager::Update() {
    // The pause owns the time scale while it lasts.
    if (gameplayHud && gameplayHud->paused) return;

    Time& clock = time();
    clock.timeScale += clock.unscaledDeltaTime() / slowdownLength;
    clock.timeScale = Mathf::Clamp01(clock.timeScale);
    clock.fixedDeltaTime = clock.timeScale * kBaseFixedStep;

    if (!masterAudio) return;
    masterAudio->GetFloat(mixer::kMasterPitch, pitchValue);
    if (pitchValue < 1.0f) masterAudio->SetFloat(mixer::kMasterPitch, clock.timeScale);
}

}  // namespace game
