#pragma once
/// What tells the player where a game stands: the level of the running game in the HUD (in
/// Survival, whose level rises on a clock, as the time survived), a hint the first few times a
/// Classic barrier turns weak, a hint to flick harder when a weak barrier waits long for a
/// ball, and a short banner with the next level's number when a stage is cleared. It only
/// watches the controller and the barrier.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiElements.h"

namespace game {

using namespace engine;

class GameManager;

class StageNotices : public Behaviour {
public:
    Ref<Text> levelText;          // the level of the running game: digits, or Survival's time
    Ref<Text> levelCaptionText;   // what the number is: `levelCaption` or `timeCaption`
    Ref<PanelGroup> barrierHint;  // "Break the barrier!"
    Ref<PanelGroup> flickHint;    // how to reach the barrier: flick up into the ball
    Ref<PanelGroup> stageClearBanner;
    Ref<Text> stageClearLevelText;  // "Level 4": the level the cleared stage leads to
    int hintTimes = 3;              // weak barriers that get the hint, counted from the program's start
    float bannerLength = 1.8f;      // seconds the stage-clear banner stays, game time
    float flickHintDelay = 20.0f;   // seconds a weak barrier waits, game time, before the flick hint
    std::string levelCaption = "LEVEL";
    std::string timeCaption = "TIME";  // Survival: its level is the clock

    void Update() override;

    // ---- read access for tests ----
    int hintsShown() const { return hintsShown_; }
    bool hintUp() const { return hintUp_; }
    bool flickHintUp() const { return flickHintUp_; }
    bool bannerUp() const { return bannerLeft_ > 0.0f; }

    /// Survival's time survived as the HUD shows it: minutes and two-digit seconds ("1:05").
    static std::string ClockText(float seconds);

private:
    void ShowLevel(const GameManager& controller);
    void ShowBanner(int level);
    void SetHint(bool up);
    void SetFlickHint(bool up);

    bool wasRunning_ = false;
    int lastLevel_ = 0;
    bool wasWeak_ = false;
    bool hintUp_ = false;
    int hintsShown_ = 0;
    float bannerLeft_ = 0.0f;
    float weakFor_ = 0.0f;  // game seconds the barrier has been weak without a break
    bool flickHintUp_ = false;
};

}  // namespace game
