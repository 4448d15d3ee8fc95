#include "game/blocks/Powerup.h"

#include "game/flow/GameManager.h"
#include "game/ui/PickupNotice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

namespace {
// Launch impulse: a random sideways part within this, always the same upward part.
constexpr float kLaunchSideways = 2.0f;
constexpr float kLaunchUp = 2.0f;
}  // namespace

void Powerup::Start() {
    const float sideways = random().Range(-kLaunchSideways, kLaunchSideways);
    if (rb) rb->AddForce(Vector2(sideways, kLaunchUp), ForceMode2D::Impulse);
}

void Powerup::Activate() {
    // Effects go in flag order: a split-and-phase pickup splits first, so the children phase.
    if (GameManager* controller = GameManager::Instance) {
        controller->events.Raise(GameEvent::PowerupCaught);
        if (multiply) controller->Powerup(kSplitEffect);
        if (puckShift) controller->Powerup(kPuckShiftEffect);
        if (phase) controller->Powerup(kPhaseEffect);
        if (slowmotion) controller->Powerup(kSlowmotionEffect);
        if (gunPowerup) controller->Powerup(kGunEffect);
        if (healthDrop) controller->GainHealth();
    }
    // The player sees what was caught.
    if (PickupNotice* notice = scene().FindObjectOfType<PickupNotice>()) notice->PowerupTaken(*this);

    const Vector3 at = transform().position();
    if (pickupEffect) Spawn(*pickupEffect, at);
    if (pickupSound) Spawn(*pickupSound, at);

    Destroy(gameObject());
}

void Powerup::Destroy() {
    if (pickupEffect) Spawn(*pickupEffect, transform().position());
    Destroy(gameObject());
}

}  // namespace game
