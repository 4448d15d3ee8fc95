#pragma once
/// What tells the player where a game stands: the level of the running game in the HUD, a
/// hint the first few times a Classic barrier turns weak, and a short banner with the next
/// level's number when a stage is cleared. It only watches the controller and the barrier.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiElements.h"

namespace game {

using namespace engine;

class StageNotices : public Behaviour {
public:
    Ref<Text> levelText;          // the level of the running game, digits only
    Ref<PanelGroup> barrierHint;  // "Break the barrier!"
    Ref<PanelGroup> stageClearBanner;
    Ref<Text> stageClearLevelText;  // "Level 4": the level the cleared stage leads to
    int hintTimes = 3;              // weak barriers that get the hint, counted from the program's start
    float bannerLength = 1.8f;      // seconds the stage-clear banner stays, game time

    void Update() override;

    // ---- read access for tests ----
    int hintsShown() const { return hintsShown_; }
    bool hintUp() const { return hintUp_; }
    bool bannerUp() const { return bannerLeft_ > 0.0f; }

private:
    void ShowBanner(int level);
    void SetHint(bool up);

    bool wasRunning_ = false;
    int lastLevel_ = 0;
    bool wasWeak_ = false;
    bool hintUp_ = false;
    int hintsShown_ = 0;
    float bannerLeft_ = 0.0f;
};

}  // namespace game
