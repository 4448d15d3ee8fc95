/*
 * Turns a taken pickup into a short text and keeps it floating over the puck until its time runs
 * out. Both pickup calls end in Show, which restarts the countdown; Update then runs it down in
 * real time and places the name again each frame. The time left alone drives fade, drift and
 * hiding.
 */
#include "game/ui/PickupNotice.h"

#include <utility>

#include "game/blocks/Powerup.h"
#include "game/puck/Puck.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace game {

void PickupNotice::PowerupTaken(const Powerup& pickup) {
    // In the order the effects were applied, so a shift names the mode it landed on.
    std::vector<std::string> names;
    if (pickup.multiply) names.push_back(splitName);
    // A mode without a name in the list adds nothing; if the shift was the only effect, a notice
    // already up stays.
    if (pickup.puckShift && puck) {
        const int mode = puck->currentMode();
        if (mode >= 0 && mode < static_cast<int>(puckModeNames.size()))
            names.push_back(puckModeNames[static_cast<size_t>(mode)]);
    }
    if (pickup.phase) names.push_back(phaseName);
    if (pickup.slowmotion) names.push_back(slowmotionName);
    if (pickup.gunPowerup) names.push_back(gunName);
    if (pickup.healthDrop) names.push_back(healthName);
    if (names.empty()) return;
    std::string text = names.front();
    for (size_t i = 1; i < names.size(); ++i) text += " + " + names[i];
    Show(std::move(text));
}

void PickupNotice::CuboidTaken(int balance) { Show(cuboidName + std::to_string(balance)); }

void PickupNotice::Show(std::string text) {
    // A new pickup takes the place of the one shown: the latest is what the player caught.
    shown_ = std::move(text);
    if (label) label->text = shown_;
    left_ = showLength;
    if (panel) panel->SetShown(true);
    // Placed at once, since the alpha is still the one the last notice faded to.
    Place();
}

void PickupNotice::Update() {
    if (left_ <= 0.0f) return;
    left_ -= time().unscaledDeltaTime();
    if (left_ <= 0.0f) {
        left_ = 0.0f;
        if (panel) panel->SetShown(false);
        return;
    }
    Place();
}

void PickupNotice::Place() {
    if (panel) panel->alpha = fadeLength > 0.0f ? Mathf::Clamp01(left_ / fadeLength) : 1.0f;
    const Camera* camera = engine().render().mainCamera();
    if (!place || !puck || !camera) return;
    const Vector3 seen = camera->WorldToScreenPoint(puck->transform().position());
    const Vector2 at = engine().ui().ScreenToCanvas(Vector2{seen.x, seen.y});
    // Goes from 0 to 1: with 0.65 of 1.3 s left it is 0.5, so by default the name stands 150 + 35
    // over the puck.
    const float shown = showLength > 0.0f ? 1.0f - left_ / showLength : 1.0f;
    // Near a wall the name stays whole on the screen.
    const float half = place->size.x * 0.5f;
    const float width = engine().ui().canvasSize().x;
    // A name wider than the canvas is centred, since the clamp's lower bound would pass its upper
    // one.
    const float x = half * 2.0f < width ? Mathf::Clamp(at.x, half, width - half) : width * 0.5f;
    place->position = Vector2{x, at.y + lift + rise * shown};
}

}  // namespace game
