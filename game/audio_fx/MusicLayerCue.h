#pragma once
/// Brings the music's further layers in as a game goes on: one more layer for every
/// `classicLevelsPerLayer` stages cleared in Classic, or every `survivalLevelsPerLayer` levels
/// reached in Survival. Only the game start's own layer plays without it.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

using namespace engine;

class AudioManager;

class MusicLayerCue : public Behaviour {
public:
    Ref<AudioManager> audioManager;
    int classicLevelsPerLayer = 1;    // a stage takes a while: each one adds a layer
    int survivalLevelsPerLayer = 10;  // Survival levels come every second or so

    void Update() override;

private:
    bool watching = false;     // a game runs and its start level is known
    int lastLevel = 0;         // the controller's level when last looked at
    int levelsSinceLayer = 0;  // levels gained since the last layer came in
};

}  // namespace game
