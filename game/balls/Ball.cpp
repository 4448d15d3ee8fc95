#include "game/balls/Ball.h"

#include <cmath>

#include "game/Names.h"
#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace game {

namespace {
// The split directions drift with the ball's spin between resets; this keeps them steady.
constexpr float kFixSplitRotationInterval = 0.0083f;
// A ball whose vertical speed stays under this is counted as sinking.
constexpr float kSinkingSpeed = 0.005f;
constexpr float kNudgeImpulse = 2.0f;
constexpr float kNudgeCooldown = 1.0f;
constexpr float kMaxStartSpin = 0.05f;
// A phase from a pickup lasts this long; below this height a phasing ball is solid again.
constexpr float kPhaseTime = 3.0f;
constexpr float kPhaseLineY = -2.0f;

// The puck-hit classification, fastest first: the first row the rebound speed reaches wins.
struct PuckHitRow {
    float minSpeed;
    float volume;
    int boostModeNumber;
};
constexpr PuckHitRow kPuckHitRows[] = {
    {60.0f, 1.0f, 5},
    {40.0f, 0.8f, 4},
    {30.0f, 0.6f, 3},
    {20.0f, 0.4f, 2},
};
constexpr PuckHitRow kGentlestPuckHit{0.0f, 0.2f, 1};

// Where a contact report says the touch happened, on the playfield plane.
Vector3 FirstContactPoint(const Collision2D& collision, Vector3 fallback) {
    if (collision.contacts.empty()) return fallback;
    const Vector2 p = collision.contacts.front().point;
    return Vector3(p.x, p.y, 0.0f);
}

bool OtherIsTagged(const Collision2D& collision, std::string_view tag) {
    return collision.collider && collision.collider->gameObject().CompareTag(tag);
}
}  // namespace

// ---- hooks ----

void Ball::Awake() {
    // The public tunables keep what the template set; the unboosted state is fixed here.
    SetDefaults();
    InvokeRepeating(
        calls::kFixSplitRotation, [this] { FixSplitRotation(); }, 0.0f, kFixSplitRotationInterval);
}

void Ball::Start() {
    WearLook();
    if (rb) rb->AddTorque(random().Range(-kMaxStartSpin, kMaxStartSpin), ForceMode2D::Impulse);
    StopBoostEffects();
    // yNudgeApplied starts set, so this first cooldown keeps a new ball from being nudged.
    StartCoroutine(NudgeCooldown());
}

void Ball::Update() {
    if (phasing) PhaseColliderSwitch();
    ShowEndGameMagnet();
    CountDownBoost();
    CountDownPhase();
    LimitSpeed();
    WatchVerticalVelocity();
    NudgeIfStuck();
    KickIfStraight();
}

void Ball::OnCollisionEnter2D(const Collision2D& collision) {
    if (OtherIsTagged(collision, tags::kPuck)) {
        speedBoostApplied = true;
        SpeedBoost(collision);
    } else {
        SpawnEffect(hitEffect, FirstContactPoint(collision, transform().position()));
    }

    if (OtherIsTagged(collision, tags::kBlock)) {
        if (Block* block = collision.collider->gameObject().GetComponentInParent<Block>()) block->TakeDamage(damage);
    }

    // Shields take no damage: the ball only bounces off and shows it.
    if (OtherIsTagged(collision, tags::kShield))
        SpawnEffect(shieldHitEffect, FirstContactPoint(collision, transform().position()));
}

void Ball::OnCollisionStay2D(const Collision2D& collision) {
    if (OtherIsTagged(collision, tags::kBlock)) touchingBlock = true;
}

void Ball::OnCollisionExit2D(const Collision2D& collision) {
    if (OtherIsTagged(collision, tags::kBlock)) touchingBlock = false;
}

void Ball::OnTriggerEnter2D(Collider2D& other) {
    // A phasing ball meets blocks through its trigger.
    if (!other.gameObject().CompareTag(tags::kBlock)) return;
    if (Block* block = other.gameObject().GetComponentInParent<Block>()) block->TakeDamage(damage);
    SpawnEffect(hitEffect, transform().position());
}

// ---- operations ----

void Ball::SetDefaults() {
    defaultMaxVelocity = kUnboostedMaxVelocity;
    defaultDamage = 1;
    defaultHitEffect = hitEffect;
}

void Ball::FixSplitRotation() {
    if (splitDirectionController) splitDirectionController->transform().SetRotation(Rotation::Identity());
}

void Ball::Phase() { ManualPhase(kPhaseTime); }

void Ball::ManualPhase(float time) {
    // A second call restarts the phase at the new time. The solid and trigger colliders switch
    // on the next frame step; the wall collider keeps the ball in the field from now on.
    phasing = true;
    if (wallCollider) wallCollider->SetEnabled(true);
    phaseTime = time;
    if (phaseEffect) phaseEffect->Play();
}

void Ball::SpeedBoost(const Collision2D& collision) {
    (void)collision;  // the rebound is read from our own body, after the bounce
    const float reboundSpeed = rb ? rb->velocity().magnitude() : 0.0f;
    PuckHitRow hit = kGentlestPuckHit;
    for (const PuckHitRow& row : kPuckHitRows) {
        if (reboundSpeed >= row.minSpeed) {
            hit = row;
            break;
        }
    }

    if (GameManager* controller = GameManager::Instance) {
        controller->puckHitsByModeThisGame[static_cast<size_t>(hit.boostModeNumber - 1)] += 1;
        controller->events.Raise(GameEvent::PuckHit);
    }

    if (puckHitSound) puckHitSound->volume = hit.volume;
    BoostStart(hit.boostModeNumber);
    if (puckHitSound) puckHitSound->Play();
}

void Ball::BoostStart(int boostModeNumber) {
    const int k = boostModeNumber - 1;
    if (k < 0 || k >= static_cast<int>(boostModes.size())) return;  // a template short of modes

    speedBoostApplied = true;
    StopBoostEffect(lastBoostModeIndex);
    lastBoostModeIndex = k;
    const BoostMode& m = boostModes[k];
    ApplyBoostMode(m, 0.5f);
}

void Ball::ManualBoostStart(int lastBoostIndex) {
    if (lastBoostIndex < 0 || lastBoostIndex >= static_cast<int>(boostModes.size())) return;

    speedBoostApplied = true;
    StopBoostEffects();
    lastBoostModeIndex = lastBoostIndex;
    const BoostMode& m = boostModes[lastBoostIndex];
    // A split child keeps the colour's own alpha on its trail.
    ApplyBoostMode(m, m.modeColor.a);
}

void Ball::BoostEnd() {
    StopBoostEffect(lastBoostModeIndex);

    if (rb) {
        rb->SetGravityScale(kUnboostedGravityScale);
        rb->SetDrag(kUnboostedDrag);
    }

    hitEffect = defaultHitEffect;

    if (!boostModes.empty()) {
        const Color unboosted = boostModes[0].modeColor;
        if (ballSprite) ballSprite->color = unboosted;
        if (trail) {
            trail->startColor = unboosted;
            trail->endColor = unboosted.WithAlpha(0.0f);
        }
    }

    speedBoostApplied = false;
    damage = defaultDamage;
    maxVelocity = defaultMaxVelocity;
}

void Ball::Split() {
    // The split points take their directions from the controller, which the ball's spin may
    // have turned since the last repeating reset: set it straight first.
    FixSplitRotation();
    const float speed = rb ? rb->velocity().magnitude() : 0.0f;

    for (const Ref<GameObject>& point : splitPoints) {
        if (!point || !ballTemplate) continue;
        const Transform& at = point->transform();

        // 1. The child, already through its creation step.
        GameObject& spawned = Spawn(*ballTemplate, at.position(), at.rotation());
        Ball* child = spawned.GetComponent<Ball>();
        if (!child) continue;

        // 2. The unboosted look it returns to is the parent's.
        child->defaultHitEffect = defaultHitEffect;

        // 3. The parent's boost, with the time the parent had left, not the mode's full time.
        if (speedBoostApplied) {
            child->ManualBoostStart(lastBoostModeIndex);
            child->boostTime = boostTime;
        }

        // 4. The parent's phase, likewise.
        if (phasing) child->ManualPhase(phaseTime);

        // 5. Off along the split point's direction at the parent's speed.
        if (child->rb) child->rb->SetVelocity(at.up() * speed);
    }

    Destroy(gameObject());
}

void Ball::BreakBall() {
    SpawnEffect(hitEffect, transform().position());
    Destroy(gameObject());
}

// ---- per-frame steps ----

void Ball::PhaseColliderSwitch() {
    // Solid again below the line, so the puck can still strike a phasing ball.
    const bool aboveLine = transform().position().y >= kPhaseLineY;
    if (regularCollider) regularCollider->SetEnabled(!aboveLine);
    if (triggerCollider) triggerCollider->SetEnabled(aboveLine);
}

void Ball::ShowEndGameMagnet() {
    const GameManager* controller = GameManager::Instance;
    if (controller && controller->twoBlocksLeft && controller->classicMode && endGameMagnetGraphic)
        endGameMagnetGraphic->SetActive(true);
}

void Ball::CountDownBoost() {
    // May run below 0; the boost ends on the first frame that finds it there.
    if (boostTime > 0.0f) {
        boostTime -= time().deltaTime();
    } else if (speedBoostApplied) {
        speedBoostApplied = false;
        BoostEnd();
    }
}

void Ball::CountDownPhase() {
    if (phaseTime > 0.0f) {
        phaseTime -= time().deltaTime();
        return;
    }
    if (!phasing) return;

    // 1. The phase ends on the first frame that finds its time run out.
    phasing = false;

    // 2. Whatever block the ball ends up in takes the buster's hit.
    SpawnEffect(phaseEndBuster, transform().position());

    // 3. Solid again, and only through the regular collider.
    if (regularCollider) regularCollider->SetEnabled(true);
    if (wallCollider) wallCollider->SetEnabled(false);
    if (triggerCollider) triggerCollider->SetEnabled(false);

    // 4.
    if (phaseEffect) phaseEffect->Stop();
}

void Ball::LimitSpeed() {
    if (!rb) return;
    const Vector2 velocity = rb->velocity();
    if (velocity.magnitude() > maxVelocity) rb->SetVelocity(velocity.normalized() * maxVelocity);
}

void Ball::WatchVerticalVelocity() {
    // Signed: any downward motion counts, so a sinking ball starts one check per frame. A check
    // can only find the ball sinking, which it stays for good once found: then none is needed.
    if (needsYNudge) return;
    if (rb && rb->velocity().y < kSinkingSpeed) StartCoroutine(CheckYVelocity());
}

void Ball::NudgeIfStuck() {
    if (!needsYNudge || speedBoostApplied || yNudgeApplied || !touchingBlock) return;
    yNudgeApplied = true;
    StartCoroutine(NudgeCooldown());
    if (rb) rb->AddForce(Vector2(0.0f, kNudgeImpulse), ForceMode2D::Impulse);
}

void Ball::KickIfStraight() {
    // Bounces of 1 give back the height a ball fell from, so a ball going straight up and down
    // between the puck and something flat above would do so for ever: after a while it is
    // kicked sideways, and the stretch starts over.
    if (maxStraightTime <= 0.0f || !rb) return;
    if (std::fabs(rb->velocity().x) > minXVelocity) {
        straightTime = 0.0f;
        return;
    }
    straightTime += time().deltaTime();
    if (straightTime < maxStraightTime) return;
    straightTime = 0.0f;
    SuddenXVelcoityTweak();
}

// ---- waiting routines ----

Routine Ball::CheckYVelocity() {
    // Four samples a second apart; their sum over three says whether the ball keeps sinking.
    // Checks still waiting when another has found the ball sinking have nothing left to find.
    float sum = rb ? rb->velocity().y : 0.0f;
    co_await Wait(1.0f);
    if (needsYNudge) co_return;
    sum += rb ? rb->velocity().y : 0.0f;
    co_await Wait(1.0f);
    if (needsYNudge) co_return;
    sum += rb ? rb->velocity().y : 0.0f;
    co_await Wait(1.0f);
    if (needsYNudge) co_return;
    sum += rb ? rb->velocity().y : 0.0f;
    sum /= 3.0f;
    if (sum < kSinkingSpeed) needsYNudge = true;
}

Routine Ball::NudgeCooldown() {
    co_await Wait(kNudgeCooldown);
    yNudgeApplied = false;
}

// ---- helpers ----

void Ball::WearLook() {
    const GameManager* controller = GameManager::Instance;
    if (!controller || !SaveManager::Instance) return;
    int i = SaveManager::Instance->state.currentBallIndex;
    // A record edited outside the game may name a look that doesn't exist: wear the first.
    const auto fits = [i](size_t size) { return i >= 0 && static_cast<size_t>(i) < size; };
    if (!fits(controller->ballSprites.size()) || !fits(controller->ballTrailWidths.size()) ||
        !fits(controller->ballTrailMaterials.size()))
        i = 0;

    const auto index = static_cast<size_t>(i);
    if (ballSprite && index < controller->ballSprites.size()) ballSprite->sprite = controller->ballSprites[index];
    if (ballTrail && index < controller->ballTrailWidths.size())
        ballTrail->startWidth = controller->ballTrailWidths[index];
    if (ballTrail && index < controller->ballTrailMaterials.size())
        ballTrail->material = controller->ballTrailMaterials[index];
}

void Ball::StopBoostEffect(int index) {
    if (index >= 0 && index < static_cast<int>(boostModes.size()) && boostModes[index].boostEffect)
        boostModes[index].boostEffect->Stop();
}

void Ball::StopBoostEffects() {
    for (const BoostMode& mode : boostModes)
        if (mode.boostEffect) mode.boostEffect->Stop();
}

void Ball::ApplyBoostMode(const BoostMode& m, float trailStartAlpha) {
    // The countdown restarts; what was left of an earlier boost is dropped.
    boostTime = m.boostTime;

    if (rb) {
        rb->SetGravityScale(0.0f);
        rb->SetDrag(0.0f);
    }

    hitEffect = m.hitEffect;

    if (trail) {
        trail->startColor = m.modeColor.WithAlpha(trailStartAlpha);
        trail->endColor = m.modeColor.WithAlpha(0.0f);
    }

    if (ballSprite) ballSprite->color = m.modeColor;

    maxVelocity = defaultMaxVelocity * m.velocityMultiplier;

    damage = m.damage;

    if (m.boostEffect) m.boostEffect->Play();
}

void Ball::SpawnEffect(const Template* effect, Vector3 position) {
    if (effect) Spawn(*effect, position, Rotation::Identity());
}

void Ball::SuddenXVelcoityTweak() {
    if (!rb) return;
    const float vx = rb->velocity().x;
    if (vx <= minXVelocity && vx < 0.0f) {
        rb->AddForce(Vector2(1.0f, 0.0f), ForceMode2D::Impulse);
    } else if (vx <= minXVelocity && vx >= 0.0f) {
        rb->AddForce(Vector2(-1.0f, 0.0f), ForceMode2D::Impulse);
    }
}

}  // namespace game
