/*
 * Polls the running game's level once per frame, banks the levels gained and trades them for music
 * layers, carrying any remainder over.
 */
#include "game/audio_fx/MusicLayerCue.h"

#include "game/audio_fx/AudioManager.h"
#include "game/flow/GameManager.h"

namespace game {

void MusicLayerCue::Update() {
    const GameManager* controller = GameManager::Instance;
    if (!controller || controller->gameEnded) {
        watching = false;
        return;
    }
    // A new game: its start level is where counting begins.
    if (!watching) {
        watching = true;
        lastLevel = controller->currentLevel;
        levelsSinceLayer = 0;
        return;
    }
    if (controller->currentLevel <= lastLevel) return;

    levelsSinceLayer += controller->currentLevel - lastLevel;
    lastLevel = controller->currentLevel;
    const int perLayer = controller->classicMode ? classicLevelsPerLayer : survivalLevelsPerLayer;
    if (perLayer < 1 || !audioManager) return;
    // One jump can owe several layers: at 10 per layer, 7 banked plus 14 gained adds two and keeps
    // 1.
    while (levelsSinceLayer >= perLayer) {
        levelsSinceLayer -= perLayer;
        audioManager->AddLayer();
    }
}

}  // namespace game
