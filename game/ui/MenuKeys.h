#pragma once
/// The keys players expect around the menus: Escape (or the back key) pauses a running game
/// and resumes it, losing the window's focus pauses a running game, and Enter or Space
/// presses Play on the main menu.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

using namespace engine;

class GameplayHud;
class MainMenu;

class MenuKeys : public Behaviour {
public:
    Ref<MainMenu> mainMenu;
    Ref<GameplayHud> gameplayHud;
    Ref<Button> playButton;  // pressed by Enter and Space

    void Update() override;

    /// What the keys do, one call per key press (also for tests without a keyboard).
    void PressBack();
    void PressConfirm();
    void LoseFocus();

private:
    bool GameRunning() const;
    bool MainMenuOnTop() const;
};

}  // namespace game
