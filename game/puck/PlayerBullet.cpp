#include "game/puck/PlayerBullet.h"

#include "game/Names.h"
#include "game/blocks/Block.h"
#include "game/blocks/Boulder.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

namespace {
constexpr int kBulletDamage = 1;
}  // namespace

void PlayerBullet::Start() {
    if (rb) rb->AddForce(Vector2(0.0f, speed), ForceMode2D::Impulse);
}

void PlayerBullet::OnCollisionEnter2D(const Collision2D& collision) {
    // A bullet is spent by the first thing that stops it; contacts reported with it in the
    // same step find it already gone.
    if (gameObject().isBeingDestroyed() || !collision.collider) return;
    GameObject& struck = collision.collider->gameObject();

    // "Block" is tested first, so a block collider is never taken for a shield.
    if (struck.CompareTag(tags::kBlock)) {
        if (Block* block = struck.GetComponentInParent<Block>()) block->TakeIndirectDamage(kBulletDamage);
        Hit(collision, hitEffect);
        return;
    }
    // Boulders shatter and the bullet flies on.
    if (struck.CompareTag(tags::kBoulder)) {
        if (Boulder* boulder = struck.GetComponent<Boulder>()) boulder->Break();
        return;
    }
    Hit(collision, struck.CompareTag(tags::kShield) ? shieldHitEffect : hitEffect);
}

void PlayerBullet::Hit(const Collision2D& collision, const Template* effect) {
    if (effect) {
        const Vector2 at = collision.contacts.empty() ? transform().position().xy() : collision.contacts[0].point;
        Spawn(*effect, Vector3(at.x, at.y, 0.0f));
    }
    Destroy(gameObject());
}

}  // namespace game
