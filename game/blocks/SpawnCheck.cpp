/*
 * Lowers its object by a fixed distance per physics step, with no delta-time factor.
 */
#include "game/blocks/SpawnCheck.h"

#include "game/blocks/Block.h"
#include "platform/core/GameObject.h"

namespace game {

void SpawnCheck::FixedUpdate() {
    const Vector3 p = transform().position();
    transform().SetPosition(Vector3(p.x, p.y - Block::kSurvivalDescentPerStep, p.z));
}

}  // namespace game
