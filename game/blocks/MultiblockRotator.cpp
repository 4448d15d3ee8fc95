#include "game/blocks/MultiblockRotator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace game {

void MultiblockRotator::Start() { Rotate(); }

void MultiblockRotator::Update() {
    // Pieces removed without breaking don't count down, so such a group stays.
    if (numberOfPieces <= 0) Destroy(gameObject());
}

void MultiblockRotator::Rotate() {
    if (!canBeRotated) return;
    const int quarterTurns = ownDraws.Or(random()).Range(0, 4);
    transform().SetRotation(Rotation::Euler(90.0f * static_cast<float>(quarterTurns)));
}

}  // namespace game
