#pragma once
/// The screens around a game: the main menu with the high score of the selected mode and
/// the Play control, the game-over panel that counts the final score up and announces a new
/// high score, and the switches that open the tutorial and the ball shop. The toggles take
/// the wanted state rather than flipping it.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiElements.h"

namespace game {

using namespace engine;

class MainMenu : public Behaviour {
public:
    Ref<Text> highscore;      // high score shown on the main menu
    Ref<Text> scoreText;      // the game-over score; shows the count-up
    Ref<Text> scoreInfoText;  // "You Scored" or "New High Score!"
    Ref<PanelGroup> mainMenuPanel;
    Ref<PanelGroup> gameOverPanel;    // its object's animator has "Game Over Load"
    Ref<PanelGroup> ballSelectPanel;  // the whole shop screen
    Ref<PanelGroup> tutorialPanel;

private:
    bool updateScore = false;   // the count-up runs
    float currentScore = 0.0f;  // running value of the count-up

public:
    int newScore = 0;  // what the count-up ends on

    // ---- what keeps a player informed around a game ----
    Ref<Text> bestText;                // the game-over panel's "Best" beside the score
    Ref<Text> dailyText;               // the game-over panel's share line after a daily game
    Ref<Button> levelButton;           // the starting level; Survival always starts at 1
    bool showTutorialAtStart = false;  // a first launch: no save record was stored yet

    /// Seconds of game time the count-up takes, whatever the score.
    static constexpr float kCountUpSeconds = 3.0f;

    void Start() override;
    void Update() override;

    void Play();
    /// The "Daily" button: today's challenge.
    void PlayDaily();
    /// From the controller's game end, before it raises the stored high score.
    void GameEnd(int score);
    void BackToMainMenu();
    void ToggleMainMenuPanel(bool enable);
    void ToggleGameOverPanel(bool enable);
    void ToggleBallSelect(bool enable);
    void ToggleTutorialPanel(bool enable);

    bool countingUp() const { return updateScore; }
    float countUpValue() const { return currentScore; }

private:
    void CountUp();
    void DropPanelIn();

    bool advertCovered = false;  // an advert came over the count-up: it starts over after
};

}  // namespace game
