#include "game/ui/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Names.h"
#include "game/flow/DailyChallenge.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/puck/PuckDragInput.h"
#include "platform/Engine.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"

namespace game {

namespace {

void SetShown(const Ref<PanelGroup>& panel, bool shown) {
    if (panel) panel->SetShown(shown);
}

/// The high score of the mode selected now, or 0 before the record is there.
int SelectedModeHighScore() {
    if (!SaveManager::Instance) return 0;
    const SaveState& record = SaveManager::Instance->state;
    const bool classic = !GameManager::Instance || GameManager::Instance->classicMode;
    return classic ? record.classicHighScore : record.endlessHighScore;
}

}  // namespace

void MainMenu::Start() {
    // The best of the mode selected at load: Classic, unless the last launch played Survival.
    if (highscore && SaveManager::Instance) highscore->text = std::to_string(SelectedModeHighScore());
    if (showTutorialAtStart) ToggleTutorialPanel(true);
}

void MainMenu::Update() {
    if (levelButton && GameManager::Instance) levelButton->interactable = GameManager::Instance->classicMode;
    if (!updateScore) return;
    // The end-of-game advert comes over the panel a second in: the count-up waits for it and
    // then runs again from the start, so the player sees the score, the best and the caption.
    if (engine().ads().isShowing()) {
        advertCovered = true;
        return;
    }
    if (advertCovered) {
        advertCovered = false;
        currentScore = 0.0f;
        if (scoreText) scoreText->text = "0";
        DropPanelIn();
    }
    CountUp();
}

void MainMenu::Play() {
    SetShown(mainMenuPanel, false);
    SetShown(gameOverPanel, false);
    if (GameManager::Instance) GameManager::Instance->StartGame();
}

void MainMenu::PlayDaily() {
    SetShown(mainMenuPanel, false);
    SetShown(gameOverPanel, false);
    if (GameManager::Instance) GameManager::Instance->StartDaily();
}

void MainMenu::GameEnd(int score) {
    if (scoreInfoText) scoreInfoText->text = "You Scored";
    // The best of the mode as it will stand once the controller has raised it.
    if (bestText) bestText->text = "Best " + std::to_string(std::max(score, SelectedModeHighScore()));
    // A day's challenge gives the line its player shares.
    if (dailyText) {
        const GameManager* controller = GameManager::Instance;
        dailyText->text = controller && !controller->gameDay.empty()
                              ? DailyShareLine(controller->gameDay, score, controller->currentLevel)
                              : std::string();
    }
    advertCovered = false;
    currentScore = 0.0f;
    newScore = score;
    updateScore = true;
    ToggleGameOverPanel(true);
}

void MainMenu::BackToMainMenu() {
    if (PuckDragInput* puckInput = scene().FindObjectOfType<PuckDragInput>()) puckInput->PuckReset();
    if (GameManager::Instance) {
        GameManager::Instance->score = 0;
        GameManager::Instance->scoreToDisplay = 0;
    }
    ToggleMainMenuPanel(true);
    ToggleGameOverPanel(false);
}

void MainMenu::ToggleMainMenuPanel(bool enable) {
    if (enable && highscore) highscore->text = std::to_string(SelectedModeHighScore());
    SetShown(mainMenuPanel, enable);
}

void MainMenu::ToggleGameOverPanel(bool enable) {
    if (!enable) {
        SetShown(gameOverPanel, false);
        return;
    }
    // Compared with the high score as it stood before this game: the controller raises it
    // only after the panel is up. An equal score is no new high score.
    if (GameManager::Instance && GameManager::Instance->score > SelectedModeHighScore()) {
        if (scoreInfoText) scoreInfoText->text = "New High Score!";
    }
    DropPanelIn();
    if (scoreText) scoreText->text = "0";
    SetShown(gameOverPanel, true);
}

void MainMenu::ToggleBallSelect(bool enable) { SetShown(ballSelectPanel, enable); }

void MainMenu::ToggleTutorialPanel(bool enable) { SetShown(tutorialPanel, enable); }

// ---- the count-up ----

void MainMenu::DropPanelIn() {
    if (!gameOverPanel) return;
    if (Animator* animator = gameOverPanel->gameObject().GetComponent<Animator>())
        animator->Play(states::kGameOverLoad, -1, 0.0f);
}

void MainMenu::CountUp() {
    if (currentScore < static_cast<float>(newScore)) {
        currentScore += time().deltaTime() * static_cast<float>(newScore) / kCountUpSeconds;
        // Halves go to the even neighbour (the default rounding mode).
        if (scoreText) scoreText->text = std::to_string(static_cast<long long>(std::nearbyint(currentScore)));
        return;
    }
    if (scoreText) scoreText->text = std::to_string(newScore);
    updateScore = false;
}

}  // namespace game
