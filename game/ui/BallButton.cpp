/*
 * A press writes this ball's index into the shared save state, then the panel found at start
 * refreshes its buttons, calling back into UpdateButtonImage.
 */
#include "game/ui/BallButton.h"

#include "game/Names.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/BallSelectPanel.h"
#include "platform/core/Scene.h"

namespace game {

void BallButton::Start() {
    ballSelectPanel = scene().FindObjectOfType<BallSelectPanel>();
    if (SaveManager::Instance) SaveManager::Instance->Save(kSaveKey);
}

void BallButton::SetBall() {
    if (!SaveManager::Instance) return;
    SaveManager::Instance->state.currentBallIndex = ballIndex;
    // The whole panel refreshes because the previously equipped ball's button must lose its colour
    // too.
    if (ballSelectPanel) ballSelectPanel->UpdateInfo();
}

void BallButton::UpdateButtonImage() {
    if (!buttonSprite || !SaveManager::Instance) return;
    buttonSprite->color = ballIndex == SaveManager::Instance->state.currentBallIndex ? equipedColor : normalColor;
}

}  // namespace game
