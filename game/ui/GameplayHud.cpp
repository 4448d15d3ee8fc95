#include "game/ui/GameplayHud.h"

#include "game/Names.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/puck/Puck.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace game {

namespace {

/// With the music muted the mute switch owns its level, and the pause leaves it alone.
bool MusicMuted() { return SaveManager::Instance && SaveManager::Instance->state.musicMuted; }

/// The player's music volume, dB: the pause lowers the music from there.
float MusicVolume() { return GameManager::Instance ? GameManager::Instance->musicVolumeLevel : 0.0f; }

}  // namespace

void GameplayHud::TogglePanelSet(PanelGroup* panelSet) {
    if (!panelSet) return;
    if (panelSet->alpha != 0.0f)
        panelSet->Hide();
    else
        panelSet->Show();
}

void GameplayHud::TogglePause() {
    Time& clock = time();
    if (!paused) {
        paused = true;
        if (!MusicMuted() && audioMixer) audioMixer->SetFloat(mixer::kMusicVolume, MusicVolume() + kPausedMusicVolume);
        TogglePanelSet(pauseMenuPanelSet.get());
        previousTimeScale = clock.timeScale;
        clock.timeScale = 0.0f;
        return;
    }
    paused = false;
    if (!MusicMuted() && audioMixer) audioMixer->SetFloat(mixer::kMusicVolume, MusicVolume() + kPlayingMusicVolume);
    TogglePanelSet(pauseMenuPanelSet.get());
    clock.timeScale = previousTimeScale;
}

void GameplayHud::QuitGame() {
    TogglePause();
    // The run summary names the first cause only: a puck already lost stays the cause.
    GameManager* controller = GameManager::Instance;
    if (controller && !controller->gameEnded && controller->endCause.empty()) controller->endCause = end_causes::kQuit;
    if (Puck* puck = scene().FindObjectOfType<Puck>()) puck->DestroyPuck();
}

void GameplayHud::StartGame() { TogglePanelSet(playerHudPanelSet.get()); }

void GameplayHud::GameOver() { TogglePanelSet(playerHudPanelSet.get()); }

}  // namespace game
