#include "game/ui/MenuKeys.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "game/ui/BallSelectPanel.h"
#include "game/ui/FocusRing.h"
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
    Navigate();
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
    for (const MainButton& entry : backButtons) {
        if (!shown(entry.panel)) continue;
        Press(entry.button);
        return;
    }
    if (GameOverOnTop()) {
        Press(mainMenuButton);
        return;
    }
    if (!gameplayHud || !GameRunning()) return;
    gameplayHud->TogglePause();
}

void MenuKeys::PressConfirm() {
    if (engine().ads().isShowing()) return;
    if (focusRing && focusRing->Press()) return;
    if (GameOverOnTop()) {
        Press(playAgainButton);
        return;
    }
    if (!MainMenuOnTop()) return;
    Press(playButton);
}

void MenuKeys::Navigate() {
    const Input& input = engine().input();
    // In play the arrows and the pad steer the puck; over a pause they move the ring again.
    if (!focusRing || engine().ads().isShowing()) return;
    if (GameRunning() && !(gameplayHud && gameplayHud->paused)) {
        focusRing->Hide();
        return;
    }
    using Direction = FocusRing::Direction;
    if (input.KeyPressed(Key::Up) || input.PadPressed(PadButton::DpadUp)) focusRing->Move(Direction::Up);
    if (input.KeyPressed(Key::Down) || input.PadPressed(PadButton::DpadDown)) focusRing->Move(Direction::Down);
    if (input.KeyPressed(Key::Left) || input.PadPressed(PadButton::DpadLeft)) focusRing->Move(Direction::Left);
    if (input.KeyPressed(Key::Right) || input.PadPressed(PadButton::DpadRight)) focusRing->Move(Direction::Right);
    if (input.KeyPressed(Key::Tab)) focusRing->Step(1);
    if (input.KeyPressed(Key::BackTab)) focusRing->Step(-1);

    // The stick moves the ring once per push: it must come back toward the middle before
    // it moves the ring again.
    const float x = input.PadAxisValue(PadAxis::LeftX);
    const float y = input.PadAxisValue(PadAxis::LeftY);
    int way = -1;
    if (std::fabs(x) >= stickPush || std::fabs(y) >= stickPush) {
        if (std::fabs(x) > std::fabs(y))
            way = static_cast<int>(x > 0.0f ? Direction::Right : Direction::Left);
        else
            way = static_cast<int>(y > 0.0f ? Direction::Up : Direction::Down);
    }
    if (way >= 0 && way != stickWay_) focusRing->Move(static_cast<Direction>(way));
    stickWay_ = way;
}

void MenuKeys::PressMainButton() {
    if (engine().ads().isShowing()) return;
    if (focusRing && focusRing->Press()) return;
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

// The game-over panel is on top when no game runs and neither the shop nor the tutorial
// covers it.
bool MenuKeys::GameOverOnTop() const {
    if (!mainMenu || GameRunning()) return false;
    const MainMenu& menu = *mainMenu;
    if (!menu.gameOverPanel || !menu.gameOverPanel->interactable) return false;
    if (menu.ballSelectPanel && menu.ballSelectPanel->interactable) return false;
    return !(menu.tutorialPanel && menu.tutorialPanel->interactable);
}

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
