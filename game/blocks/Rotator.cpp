/*
 * Picks a sign once in Start if asked to, then turns the object by rate times deltaTime, so the
 * spin doesn't depend on frame rate.
 */
#include "game/blocks/Rotator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace game {

void Rotator::Start() {
    // The integer upper bound is exclusive: 0 gives -1, 1 gives +1.
    if (randomDirection) rotationDirection = ownDraws.Or(random()).Range(0, 2) == 0 ? -1 : 1;
}

void Rotator::Update() {
    const float rate = randomDirection ? speed * static_cast<float>(rotationDirection) : speed;
    const float degrees = rate * time().deltaTime();
    transform().SetLocalRotation(transform().localRotation() * Rotation::Euler(degrees));
}

}  // namespace game
