#pragma once
/// The keys players expect around the menus: Escape (or the back key) closes what lies on
/// top (skips an advert once it may be skipped, closes the tutorial, collects a purchase
/// reveal, leaves the shop) and otherwise pauses a running game and resumes it; on the main
/// menu and the game-over panel it does nothing. Losing the window's focus pauses a running
/// game, and Enter or Space presses Play on the main menu. A gamepad's Start pauses and
/// resumes a running game (and outside one does what A does), B is the back key, and A
/// presses the main button of the screen on top.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class PanelGroup;
}  // namespace engine

namespace game {

using namespace engine;

class BallSelectPanel;
class GameplayHud;
class MainMenu;

class MenuKeys : public Behaviour {
public:
    Ref<MainMenu> mainMenu;
    Ref<GameplayHud> gameplayHud;
    Ref<Button> playButton;  // pressed by Enter and Space
    // Pressed by Escape, whichever lies on top.
    Ref<Button> tutorialCloseButton;
    Ref<Button> shopBackButton;
    Ref<Button> collectButton;
    Ref<BallSelectPanel> ballSelectPanel;  // tells the reveal from the selection

    /// A screen and the button a pad's A presses while it is up.
    struct MainButton {
        Ref<PanelGroup> panel;
        Ref<Button> button;
    };
    /// Topmost screen first: A goes to the first one shown, and goes no further even when
    /// that screen's button can't be pressed now.
    std::vector<MainButton> mainButtons;

    void Update() override;

    /// What the keys do, one call per key press (also for tests without a keyboard).
    void PressBack();
    void PressConfirm();
    void LoseFocus();
    /// A gamepad's A.
    void PressMainButton();
    /// A gamepad's Start.
    void PressPause();

private:
    bool GameRunning() const;
    bool MainMenuOnTop() const;
    static bool Press(const Ref<Button>& button);
};

}  // namespace game
