#include "game/ui/MenuKeys.h"

#include "game/flow/GameManager.h"
#include "game/ui/BallSelectPanel.h"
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
    // What lies on top goes first: the advert, the tutorial, the shop's reveal, the shop.
    AdService& ads = engine().ads();
    if (ads.isShowing()) {
        if (ads.canSkip()) ads.Skip();
        return;
    }
    const auto shown = [](const Ref<PanelGroup>& panel) { return panel && panel->interactable; };
    if (mainMenu && shown(mainMenu->tutorialPanel)) {
        Press(tutorialCloseButton);
        return;
    }
    if (mainMenu && shown(mainMenu->ballSelectPanel)) {
        if (ballSelectPanel && shown(ballSelectPanel->purchaseBallPanel))
            Press(collectButton);
        else
            Press(shopBackButton);
        return;
    }
    if (!gameplayHud || !GameRunning()) return;
    gameplayHud->TogglePause();
}

void MenuKeys::PressConfirm() {
    if (!MainMenuOnTop()) return;
    Press(playButton);
}

void MenuKeys::PressMainButton() {
    if (engine().ads().isShowing()) return;
    for (const MainButton& entry : mainButtons) {
        if (!entry.panel || !entry.panel->interactable) continue;
        Press(entry.button);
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

bool MenuKeys::Press(const Ref<Button>& button) {
    if (!button || !button->interactable || !button->onClick) return false;
    const auto press = button->onClick;  // the press may change the button
    press();
    return true;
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
