#include "game/balls/BallLauncher.h"

#include "game/Names.h"
#include "game/balls/Ball.h"
#include "game/flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

namespace {
// Share of the remaining turn the barrel makes each frame: it eases, it never snaps.
constexpr float kBarrelEasing = 0.2f;
constexpr float kFireDelay = 1.0f;
constexpr float kCheckForBallsInterval = 0.2f;
}  // namespace

void BallLauncher::Start() { newRotation = Rotation::Euler(startingZRotation); }

void BallLauncher::Update() {
    if (GameObject* hinge = barrelHinge.get()) {
        Transform& t = hinge->transform();
        t.SetRotation(Rotation::Nlerp(t.rotation(), newRotation, kBarrelEasing));
    }
}

void BallLauncher::Aim() {
    const float angle = random().Range(minRotation, maxRotation);
    newRotation = Rotation::Euler(angle);
    StartCoroutine(FireBall());
}

void BallLauncher::Fire() { Aim(); }

void BallLauncher::CancelShots() { StopAllCoroutines(); }

Routine BallLauncher::FireBall() {
    // 1. The barrel turns for a second first.
    co_await Wait(kFireDelay);

    // 2. One ball at a time: a routine that wakes to a ball in play fires nothing.
    if (scene().FindObjectOfType<Ball>() != nullptr) co_return;
    const GameObject* point = firePoint.get();
    if (!point || !ball) co_return;
    const Vector3 position = point->transform().position();
    const Rotation rotation = point->transform().rotation();

    // 3. The muzzle effect.
    if (fireEffect) Spawn(*fireEffect, position, rotation);

    // 4. The ball, along the barrel.
    GameObject& newBall = Spawn(*ball, position, rotation);

    // 5. A random kick along the ball's own up direction.
    const float strength = random().Range(minFireForce, maxFireForce);
    if (Rigidbody2D* body = newBall.GetComponent<Rigidbody2D>())
        body->AddForce(newBall.transform().up() * strength, ForceMode2D::Impulse);

    // 6. From now on the controller watches for the last ball.
    if (GameManager* controller = scene().FindObjectOfType<GameManager>()) {
        controller->InvokeRepeating(
            calls::kCheckForBalls, [controller] { controller->CheckForBalls(); }, 0.0f, kCheckForBallsInterval);
    }
}

}  // namespace game
