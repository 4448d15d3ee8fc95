#include "game/puck/PuckDragInput.h"

#include "game/Names.h"
#include "game/puck/Puck.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

namespace {
constexpr float kFireGunInterval = 0.3333f;
// Only the lower half of the world steers; a finger above it is as good as none.
constexpr float kSteeringLimitY = 0.0f;
}  // namespace

void PuckDragInput::Update() {
    if (!gaming) return;
    DragStep();
    GunTimer();
}

void PuckDragInput::PuckGunPowerup() {
    if (gunPointSprite) gunPointSprite->SetEnabled(true);
    InvokeRepeating(
        calls::kFireGun, [this] { FireGun(); }, 0.0f, kFireGunInterval);
    gunTime = gunPowerupTime;
}

void PuckDragInput::FireGun() {
    if (fireSound) fireSound->Play();
    if (!gunFirePoint) return;
    const Vector3 muzzle = gunFirePoint->transform().position();
    if (bulletFireEffect) Spawn(*bulletFireEffect, muzzle);
    // The bullet launches itself.
    if (bullet) Spawn(*bullet, muzzle);
}

void PuckDragInput::PuckReset() {
    if (rb) rb->SetVelocity(Vector2(0.0f, 0.0f));
    transform().SetPosition(kHome);
    if (Puck* puck = scene().FindObjectOfType<Puck>()) puck->ResetPuck();
    DisarmGun();
}

void PuckDragInput::PuckGameEnd() {
    gaming = false;
    if (rb) {
        rb->SetVelocity(Vector2(0.0f, 0.0f));
        rb->SetKinematic(true);
    }
    transform().SetPosition(kHome);
    DisarmGun();
}

void PuckDragInput::DragStep() {
    // 2. Only the first touch ever steers.
    Input& input = engine().input();
    const Camera* camera = engine().render().mainCamera();
    if (input.touchCount() > 0 && camera) {
        const Touch& touch = input.GetTouch(0);
        const Vector3 world = camera->ScreenToWorldPoint(Vector3(touch.position.x, touch.position.y, 0.0f));

        // 3. A finger in the steering half pulls the puck toward it.
        if (world.y < kSteeringLimitY) {
            if (rb) rb->SetKinematic(false);
            touchPosition = Vector3(world.x, Mathf::Clamp(world.y, minYHeight, maxYHeight), 0.0f);
            direction = touchPosition - transform().position();
            if (rb) rb->SetVelocity(Vector2(direction.x * moveSpeed, direction.y * moveSpeed));
            // The finger left the screen: the puck stops where it is, at once.
            if (touch.phase == TouchPhase::Ended) Stop();
            return;
        }
    }
    // 4. No usable touch.
    Stop();
}

void PuckDragInput::GunTimer() {
    if (gunTime > 0.0f) {
        gunTime -= time().deltaTime();
        return;
    }
    if (gunPointSprite && gunPointSprite->enabled()) DisarmGun();
}

void PuckDragInput::Stop() {
    if (!rb) return;
    rb->SetVelocity(Vector2(0.0f, 0.0f));
    rb->SetKinematic(true);
}

void PuckDragInput::DisarmGun() {
    // Every stacked firing call stops together.
    CancelInvoke(calls::kFireGun);
    if (gunPointSprite) gunPointSprite->SetEnabled(false);
}

}  // namespace game
