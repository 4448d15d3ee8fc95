#pragma once
/// Slow motion: drops the time scale at once and lets it climb back to 1 in real time, the
/// physics step shrinking with it and the master pitch following it. Outside slow motion it
/// holds the time scale at 1; during a pause it stands still.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioMixer;
}

namespace game {

using namespace engine;

class GameplayHud;

class TimeManager : public Behaviour {
public:
    float slowdownFactor = 0.25f;       // the time scale slow motion starts at
    float slowdownLength = 4.0f;        // real seconds a full recovery from 0 to 1 would take; > 0
    Ref<GameplayHud> gameplayHud;       // its pause halts the recovery
    AudioMixer* masterAudio = nullptr;  // exposes "MasterPitch"
    float pitchValue = 1.0f;            // last value read from "MasterPitch"

    /// Physics step length at time scale 1: the engine then takes 50 steps per real second
    /// at every time scale.
    static constexpr float kBaseFixedStep = 0.02f;

    void DoSlowmotion();
    void Update() override;
};

}  // namespace game
