#include "game/ui/StageNotices.h"

#include <string>

#include "game/blocks/Barrier.h"
#include "game/flow/GameManager.h"
#include "platform/core/Time.h"

namespace game {

namespace {

void SetShown(const Ref<PanelGroup>& panel, bool shown) {
    if (panel) panel->SetShown(shown);
}

}  // namespace

void StageNotices::Update() {
    const GameManager* controller = GameManager::Instance;
    if (!controller) return;
    const bool running = !controller->gameEnded;

    // The level, while a game runs (the HUD is hidden between games).
    if (running && levelText) levelText->text = std::to_string(controller->currentLevel);

    // A Classic level that rises during a game is a cleared stage.
    if (running && wasRunning_ && controller->classicMode && controller->currentLevel > lastLevel_)
        ShowBanner(controller->currentLevel);
    if (bannerLeft_ > 0.0f) {
        bannerLeft_ -= time().deltaTime();
        if (bannerLeft_ <= 0.0f || !running) {
            bannerLeft_ = 0.0f;
            SetShown(stageClearBanner, false);
        }
    }
    wasRunning_ = running;
    lastLevel_ = controller->currentLevel;

    // The hint comes with the weak barrier, the first few times, and goes with it.
    const bool weak = running && controller->classicMode && controller->barrier && controller->barrier->weak();
    if (weak && !wasWeak_ && hintsShown_ < hintTimes) {
        ++hintsShown_;
        SetHint(true);
    }
    if (!weak && hintUp_) SetHint(false);
    wasWeak_ = weak;
}

void StageNotices::ShowBanner(int level) {
    if (stageClearLevelText) stageClearLevelText->text = "Level " + std::to_string(level);
    SetShown(stageClearBanner, true);
    bannerLeft_ = bannerLength;
}

void StageNotices::SetHint(bool up) {
    hintUp_ = up;
    SetShown(barrierHint, up);
}

}  // namespace game
