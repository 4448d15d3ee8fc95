#include "game/balls/BallKillZone.h"

#include "game/Names.h"
#include "game/balls/Ball.h"
#include "game/flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace game {

void BallKillZone::OnTriggerEnter2D(Collider2D& other) {
    GameObject& entering = other.gameObject();
    if (entering.CompareTag(tags::kBall)) {
        LoseBall(entering);
        return;
    }
    if (entering.CompareTag(tags::kBoulder)) {
        Destroy(entering);
        return;
    }
    if (entering.CompareTag(tags::kPowerup)) {
        if (canKillPowerups) Destroy(entering);
        return;
    }
    if (entering.CompareTag(tags::kCuboid) && canKillCuboids) Destroy(entering);
}

void BallKillZone::LoseBall(GameObject& ballPart) {
    const bool last = GameManager::Instance && GameManager::Instance->lastBall;
    if (AudioSource* sound = (last ? lastBallLostSound : ballLostSound).get()) sound->Play();
    if (const Template* effect = last ? lastBallDeathEffect : ballDeathEffect)
        Spawn(*effect, ballPart.transform().position());

    // The tagged collider may sit on a child of the ball; removing only that child would leave
    // a ball without a collider that is never counted as lost, so the whole ball goes.
    const Ball* ball = ballPart.GetComponentInParent<Ball>();
    Destroy(ball ? ball->gameObject() : ballPart);
}

}  // namespace game
