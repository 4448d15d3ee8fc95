#include "game/balls/SideForce.h"

#include "game/Names.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

void SideForce::OnTriggerStay2D(Collider2D& other) {
    // A ball's body sits on the collider's own object or above it; each of its colliders in
    // the zone pushes once, so a phasing ball with two colliders inside is pushed twice.
    const GameObject& holder = other.gameObject();
    if (!holder.CompareTag(tags::kBall) && !holder.CompareTag(tags::kBallWallCollider)) return;
    if (Rigidbody2D* body = holder.GetComponentInParent<Rigidbody2D>()) body->AddForce(Vector2(force, 0.0f));
}

}  // namespace game
