/*
 * Launches the pickup once in Start, trims its speed every frame, and on the puck's touch credits
 * the balance, raises CuboidCaught and removes the object through Break. The balance changes
 * before the notice reads it, so the notice gets the new total. A null rb skips both the launch
 * and the speed limit.
 */
#include "game/blocks/Cuboid.h"

#include "game/Names.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/PickupNotice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

namespace {
// Launch: sideways within ±2, upward from 0 to 3, and a spin within ±0.1.
constexpr float kLaunchSideways = 2.0f;
constexpr float kLaunchUpMax = 3.0f;
constexpr float kLaunchSpin = 0.1f;
}  // namespace

void Cuboid::Start() {
    if (!rb) return;
    const float sideways = random().Range(-kLaunchSideways, kLaunchSideways);
    const float up = random().Range(0.0f, kLaunchUpMax);
    rb->AddForce(Vector2(sideways, up), ForceMode2D::Impulse);
    rb->AddTorque(random().Range(-kLaunchSpin, kLaunchSpin), ForceMode2D::Impulse);
}

void Cuboid::Update() {
    if (!rb) return;
    // The limit applies to the whole vector and keeps its direction: with a limit of 4, (3, 4) has
    // speed 5 and becomes (2.4, 3.2).
    const Vector2 velocity = rb->velocity();
    // A speed exactly at the limit is left alone.
    if (velocity.magnitude() > maxVelocity) rb->SetVelocity(velocity.normalized() * maxVelocity);
}

void Cuboid::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.collider || !collision.collider->gameObject().CompareTag(tags::kPuck)) return;
    // Only the record in memory changes; the controller stores it.
    if (SaveManager* save = SaveManager::Instance) {
        // At 99998 a pickup still counts; at 99999 the balance stays put, but the notice, event
        // and removal still follow.
        if (save->state.cuboids <= kMaxCuboids - 1) save->state.cuboids += 1;
        if (PickupNotice* notice = scene().FindObjectOfType<PickupNotice>()) notice->CuboidTaken(save->state.cuboids);
    }
    if (GameManager* controller = GameManager::Instance) controller->events.Raise(GameEvent::CuboidCaught);
    Break();
}

// Credits nothing itself, so clearing a cuboid this way leaves the balance alone.
void Cuboid::Break() {
    if (pickupEffect) Spawn(*pickupEffect, transform().position());
    Destroy(gameObject());
}

}  // namespace game
