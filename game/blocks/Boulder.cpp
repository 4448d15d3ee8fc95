#include "game/blocks/Boulder.h"

#include "game/Names.h"
#include "game/audio_fx/PlayerCamera.h"
#include "game/puck/Puck.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

namespace {
// Launch impulse: a random sideways part within this, always the same upward part.
constexpr float kLaunchSideways = 2.0f;
constexpr float kLaunchUp = 2.0f;
}  // namespace

void Boulder::Start() {
    // 1. The camera to shake.
    playerCamera = scene().FindObjectOfType<PlayerCamera>();

    // 2. Spin: a steady torque for the first step, not a kick.
    const float spin = random().Range(-1.0f, 1.0f);
    if (rb) rb->AddTorque(spin * rotationSpeed, ForceMode2D::Force);

    // 3. Pop up and to a side.
    const float sideways = random().Range(-kLaunchSideways, kLaunchSideways);
    if (rb) rb->AddForce(Vector2(sideways, kLaunchUp), ForceMode2D::Impulse);
}

void Boulder::OnCollisionEnter2D(const Collision2D& collision) {
    // 1. Every knock is felt, whatever it hits.
    if (playerCamera) playerCamera->CameraShake();

    // 2. A spark where it struck.
    if (hitEffect) {
        const Vector2 at =
            collision.contacts.empty() ? Vector2(transform().position().xy()) : collision.contacts[0].point;
        Spawn(*hitEffect, Vector3(at.x, at.y, 0.0f));
    }

    // 3. The puck does not survive it.
    if (collision.collider && collision.collider->gameObject().CompareTag(tags::kPuck)) {
        if (Puck* puck = collision.collider->gameObject().GetComponentInParent<Puck>()) puck->DestroyPuck();
        Break();
    }
}

void Boulder::Break() {
    if (breakEffect) Spawn(*breakEffect, transform().position());
    Destroy(gameObject());
}

}  // namespace game
