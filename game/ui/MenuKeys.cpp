#include "game/ui/MenuKeys.h"

#include "game/flow/GameManager.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/ads/AdService.h"
#include "platform/input/Input.h"
#include "platform/ui/UiElements.h"

namespace game {

void MenuKeys::Update() {
    const Input& input = engine().input();
    if (input.KeyPressed(Key::Escape) || input.KeyPressed(Key::Back)) PressBack();
    // After Back: a focus loss in the same frame leaves the game paused whatever Back did.
    if (input.focusLost()) LoseFocus();
    if (input.KeyPressed(Key::Enter) || input.KeyPressed(Key::Space)) PressConfirm();
    if (input.PadPressed(PadButton::B)) PressBack();
    if (input.PadPressed(PadButton::Start)) PressPause();
    if (input.PadPressed(PadButton::A)) PressMainButton();
}

void MenuKeys::PressBack() {
    if (!gameplayHud || !GameRunning()) return;
    gameplayHud->TogglePause();
}

void MenuKeys::PressConfirm() {
    if (!playButton || !MainMenuOnTop()) return;
    if (!playButton->interactable || !playButton->onClick) return;
    const auto press = playButton->onClick;  // the press may change the button
    press();
}

void MenuKeys::PressMainButton() {
    if (engine().ads().isShowing()) return;
    for (const MainButton& entry : mainButtons) {
        if (!entry.panel || !entry.panel->interactable) continue;
        const Button* button = entry.button.get();
        if (!button || !button->interactable || !button->onClick) return;
        const auto press = button->onClick;  // the press may change the button
        press();
        return;
    }
}

void MenuKeys::PressPause() {
    if (gameplayHud && GameRunning()) {
        gameplayHud->TogglePause();
        return;
    }
    PressMainButton();
}

void MenuKeys::LoseFocus() {
    if (!gameplayHud || !GameRunning() || gameplayHud->paused) return;
    gameplayHud->TogglePause();
}

bool MenuKeys::GameRunning() const { return GameManager::Instance && !GameManager::Instance->gameEnded; }

// Play is on top only when no game runs, the main menu is up and neither the shop, the
// tutorial nor an advert covers it.
bool MenuKeys::MainMenuOnTop() const {
    if (!mainMenu || GameRunning()) return false;
    const MainMenu& menu = *mainMenu;
    if (!menu.mainMenuPanel || !menu.mainMenuPanel->interactable) return false;
    if (menu.ballSelectPanel && menu.ballSelectPanel->interactable) return false;
    if (menu.tutorialPanel && menu.tutorialPanel->interactable) return false;
    return !engine().ads().isShowing();
}

}  // namespace game
