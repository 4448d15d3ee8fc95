#pragma once
/// The in-game display and the pause menu: flips panel groups, pauses and resumes the game
/// through the time scale while lowering the music, and lets the player quit a running game.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiElements.h"

namespace engine {
class AudioMixer;
}

namespace game {

using namespace engine;

class GameplayHud : public Behaviour {
public:
    Ref<PanelGroup> pauseMenuPanelSet;  // hidden (alpha 0) at load
    Ref<PanelGroup> playerHudPanelSet;  // the in-game display with the pause control
    AudioMixer* audioMixer = nullptr;   // its "MusicVolume" drops during a pause
    bool paused = false;                // read by the slow-motion recovery every frame

    /// Music level while paused and while playing, in dB, at full music volume; a lower
    /// volume lowers both alike.
    static constexpr float kPausedMusicVolume = -15.0f;
    static constexpr float kPlayingMusicVolume = 0.0f;

    /// Hides a shown group and shows a hidden one; its alpha alone decides which (any alpha
    /// but exactly 0 counts as shown).
    void TogglePanelSet(PanelGroup* panelSet);
    void TogglePause();
    /// From the pause menu: resumes, then destroys the puck, which ends the game a second later.
    void QuitGame();
    void StartGame();
    void GameOver();

private:
    float previousTimeScale = 1.0f;  // the time scale when the pause began
};

}  // namespace game
