#include "game/blocks/Barrier.h"

#include "game/Names.h"
#include "game/audio_fx/PlayerCamera.h"
#include "game/balls/Ball.h"
#include "game/blocks/Powerup.h"
#include "game/flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

namespace {
constexpr float kCheckForBlocksInterval = 0.5f;
// The idle look is held at its end rather than played through.
constexpr float kStaticOffset = -1.0f;
}  // namespace

void Barrier::Start() { PlayStatic(); }

void Barrier::Update() { IdleReset(); }

void Barrier::OnCollisionEnter2D(const Collision2D& collision) {
    // Only a ball breaks it, and only while it is weak.
    if (!readyTobreak || !collision.collider) return;
    if (collision.collider->gameObject().CompareTag(tags::kBall)) Break();
}

void Barrier::StartGame() {
    InvokeRepeating(
        calls::kCheckForBlocks, [this] { CheckForBlocks(); }, 0.0f, kCheckForBlocksInterval);
}

void Barrier::EndGame() {
    CancelInvoke(calls::kCheckForBlocks);
    PlayStatic();
}

void Barrier::CheckForBlocks() {
    // Any object tagged "Block" keeps it whole, whether or not it is a block behaviour.
    if (scene().CountWithTag(tags::kBlock) > 0 || readyTobreak) return;
    readyTobreak = true;
    if (animator) animator->Play(states::kBarrierWeak);
}

void Barrier::Break() {
    // 1. Every break sound.
    for (const Ref<AudioSource>& sound : barrierBreakSounds)
        if (sound) sound->Play();

    // 2. Out of sight; the collider stays.
    if (barrierSprite) barrierSprite->SetEnabled(false);

    // 3.-5. The burst, the big shake and the break animation.
    if (breakEffectParticles) breakEffectParticles->Play();
    if (playerCamera) playerCamera->BigShake();
    if (breakEffectAnimator) breakEffectAnimator->Play(states::kBarrierBreak);

    // 6. The balls cleared next cost no health.
    GameManager* controller = scene().FindObjectOfType<GameManager>();
    if (controller) controller->CancelInvoke(calls::kCheckForBalls);

    // 7. Every ball goes.
    for (Ball* ball : scene().FindObjectsOfType<Ball>()) ball->BreakBall();

    // 8. Every falling pickup goes; boulders and cuboids keep falling.
    for (Powerup* pickup : scene().FindObjectsOfType<Powerup>()) pickup->Destroy();

    // 9. The next level, whose stage restores the barrier.
    if (controller) controller->LevelComplete();
}

void Barrier::Restore() {
    if (barrierSprite) barrierSprite->SetEnabled(true);
    if (animator) animator->Play(states::kBarrierRestore);
    readyTobreak = false;
}

void Barrier::PlayStatic() {
    if (animator) animator->Play(states::kBarrierIdle, 0, kStaticOffset);
}

void Barrier::IdleReset() {
    // No game running (also before the first one): whole, idle and not weak.
    if (GameManager::Instance && !GameManager::Instance->gameEnded) return;
    if (barrierSprite) barrierSprite->SetEnabled(true);
    CancelInvoke(calls::kCheckForBlocks);
    PlayStatic();
    readyTobreak = false;
}

}  // namespace game
