#pragma once
/// The keys players expect around the menus: Escape (or the back key) closes what lies on
/// top (skips an advert once it may be skipped, closes the tutorial, collects a purchase
/// reveal, leaves the shop, goes from the game-over panel to the main menu) and otherwise
/// pauses a running game and resumes it; on the main menu it does nothing. Losing the
/// window's focus pauses a running game. Outside a game in play, the arrows, Tab and
/// Shift-Tab, a pad's D-pad and its stick move the focus ring over the controls of the screen
/// on top; Enter, Space and A press the ringed control, and with no ring shown Enter or Space
/// presses Play on the main menu and Play again on the game-over panel. A gamepad's Start
/// pauses and resumes a running game (and outside one does what A does), B is the back key,
/// and A with no ring shown presses the main button of the screen on top.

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
class FocusRing;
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
    Ref<Button> playAgainButton;           // the game-over panel's Enter
    Ref<Button> mainMenuButton;            // the game-over panel's Escape
    Ref<FocusRing> focusRing;              // moved by arrows, Tab, the D-pad and the stick
    float stickPush = 0.5f;                // how far the stick goes before it moves the ring

    /// A screen and the button a pad's A presses while it is up.
    struct MainButton {
        Ref<PanelGroup> panel;
        Ref<Button> button;
    };
    /// Topmost screen first: A goes to the first one shown, and goes no further even when
    /// that screen's button can't be pressed now.
    std::vector<MainButton> mainButtons;
    /// Screens that Escape and B close with their own Back button, whichever is shown.
    std::vector<MainButton> backButtons;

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
    /// Arrows, Tab, the D-pad and the stick, outside a game in play.
    void Navigate();
    bool GameOverOnTop() const;
    bool GameRunning() const;
    bool MainMenuOnTop() const;
    static bool Press(const Ref<Button>& button);

    int stickWay_ = -1;  // the direction the stick was pushed last frame; −1 when centred
};

}  // namespace game
