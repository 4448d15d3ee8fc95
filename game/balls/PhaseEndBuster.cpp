#include "game/balls/PhaseEndBuster.h"

#include "game/Names.h"
#include "game/blocks/Block.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

namespace game {

void PhaseEndBuster::Start() { Destroy(gameObject(), kLifetime); }

void PhaseEndBuster::OnCollisionEnter2D(const Collision2D& collision) {
    // Spent by its first block: two blocks touched in one step don't both take the hit.
    if (gameObject().isBeingDestroyed() || !collision.collider) return;
    GameObject& struck = collision.collider->gameObject();
    if (!struck.CompareTag(tags::kBlock)) return;
    if (Block* block = struck.GetComponentInParent<Block>()) block->TakeDamage(kDamage);
    Destroy(gameObject());
}

}  // namespace game
