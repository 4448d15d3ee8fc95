#include "game/blocks/Explosion.h"

#include <vector>

#include "game/Names.h"
#include "game/blocks/Block.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace game {

namespace {
// An explosion chips rather than smashes: one point per block collider in reach.
constexpr int kBlastDamage = 1;
}  // namespace

void Explosion::Start() {
    // 1. Everything in reach; a raised shield has switched the block's own collider off.
    const Vector3 centre = transform().position();
    const std::vector<Collider2D*> inReach = engine().physics().OverlapCircleAll(centre.xy(), radius);

    // 2. Each block collider costs its block one point; indirect, so the block keeps its worth.
    for (Collider2D* collider : inReach) {
        if (!collider || !collider->gameObject().CompareTag(tags::kBlock)) continue;
        if (Block* block = collider->gameObject().GetComponentInParent<Block>())
            block->TakeIndirectDamage(kBlastDamage);
    }
}

}  // namespace game
