#include "game/ui/StageNotices.h"

#include <string>

#include "game/blocks/Barrier.h"
#include "game/flow/GameManager.h"
#include "platform/core/Math.h"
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
    if (running) ShowLevel(*controller);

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

    // A barrier left weak this long means the balls are not flying high enough: a player who
    // only holds the puck under them returns each one to the height it fell from.
    weakFor_ = weak ? weakFor_ + time().deltaTime() : 0.0f;
    const bool flick = weak && weakFor_ >= flickHintDelay;
    if (flick != flickHintUp_) SetFlickHint(flick);
}

std::string StageNotices::ClockText(float seconds) {
    const int whole = seconds > 0.0f ? static_cast<int>(seconds) : 0;
    const int secondsPart = whole % 60;
    return std::to_string(whole / 60) + (secondsPart < 10 ? ":0" : ":") + std::to_string(secondsPart);
}

void StageNotices::ShowLevel(const GameManager& controller) {
    if (controller.classicMode) {
        if (levelText) levelText->text = std::to_string(controller.currentLevel);
        if (levelCaptionText) levelCaptionText->text = levelCaption;
        return;
    }
    // Each Survival level lasts one stage length: the levels behind and this one's share.
    const float length = controller.endlessTimePerStage;
    const float intoLevel = length - Mathf::Clamp(controller.stageTime, 0.0f, length);
    const float survived = static_cast<float>(controller.currentLevel - 1) * length + intoLevel;
    if (levelText) levelText->text = ClockText(survived);
    if (levelCaptionText) levelCaptionText->text = timeCaption;
}

void StageNotices::ShowBanner(int level) {
    if (stageClearLevelText) stageClearLevelText->text = "Level " + std::to_string(level);
    SetShown(stageClearBanner, true);
    bannerLeft_ = bannerLength;
}

void StageNotices::SetFlickHint(bool up) {
    flickHintUp_ = up;
    SetShown(flickHint, up);
}

void StageNotices::SetHint(bool up) {
    hintUp_ = up;
    SetShown(barrierHint, up);
}

}  // namespace game
