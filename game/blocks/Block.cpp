#include "game/blocks/Block.h"

#include <algorithm>

#include "game/Names.h"
#include "game/blocks/MultiblockRotator.h"
#include "game/flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

namespace {
// The longest a block waits before it appears, so a fresh stage ripples in.
constexpr float kMaxSpawnDelay = 0.3f;
constexpr int kMaxStartingHealth = 5;
// The shield shows a second after set-up, first rises up to five seconds later, then stays up
// and down for this long each.
constexpr float kShieldShowDelay = 1.0f;
constexpr float kMaxFirstRaiseDelay = 5.0f;
constexpr float kShieldPhase = 3.2f;
// Chance in percent of a health drop per non-explosive break (none once health is full).
constexpr float kHealthDropChance = 1.0f;
}  // namespace

// ---- hooks ----

void Block::Start() {
    // The rolls come first: the points depend on whether the block ended up shielded.
    RollRoles();
    SetMaxHealh();
    StartCoroutine(ApplyAttributes());
    Rotate();
    StartCoroutine(WaitToSpawn());
}

void Block::FixedUpdate() {
    // The controller's mode decides, not the block's flag, from the very first step.
    const GameManager* controller = GameManager::Instance;
    if (!controller || controller->classicMode) return;
    const Vector3 p = transform().position();
    transform().SetPosition(Vector3(p.x, p.y - kSurvivalDescentPerStep, p.z));
}

void Block::Update() {
    if (health <= 0.0f) Break();
}

// ---- set-up ----

void Block::SetMaxHealh() {
    const int level = GameManager::Instance ? GameManager::Instance->currentLevel : 0;
    const auto reached = [&](size_t tier) {
        return tier < healthLevelRequirements.size() && level >= healthLevelRequirements[tier];
    };

    // Exclusive upper bound of the starting health; the first test that holds wins.
    int upper = 2;
    if (reached(3)) {
        upper = 6;
    } else if (reached(2)) {
        upper = 5;
    } else if (reached(1)) {
        upper = 4;
    } else if (reached(0)) {
        upper = 3;
    }

    const int h = ownDraws.Or(random()).Range(1, upper);

    const int clamped = std::clamp(h, 1, kMaxStartingHealth);
    health = static_cast<float>(clamped);
    maxHealth = health;

    const auto look = static_cast<size_t>(clamped - 1);
    if (look < lvSprites.size())
        for (const Ref<SpriteRenderer>& renderer : mainSprites)
            if (renderer) renderer->sprite = lvSprites[look];

    // A shield adds three points instead of tripling the block's worth.
    points = shield ? clamped + 3 : 3 * clamped;
}

void Block::Rotate() {
    if (!randomlyRotate) return;
    const int quarterTurns = ownDraws.Or(random()).Range(0, 4);
    transform().SetRotation(Rotation::Euler(90.0f * static_cast<float>(quarterTurns)));
}

Routine Block::ApplyAttributes() {
    // 1. A moment after set-up, so the block has shown itself first.
    co_await Wait(kShieldShowDelay);

    // 2.
    if (!shield) co_return;

    // 3. The visuals stay for the block's life; only the colliders follow the cycle.
    if (shieldInner) shieldInner->SetActive(true);
    if (shieldOuter) shieldOuter->SetActive(true);

    // 4. Shielded blocks of one row don't all raise together.
    co_await Wait(ownDraws.Or(random()).Range(0.0f, kMaxFirstRaiseDelay));

    // 5.
    ToggleShield();
}

void Block::ToggleShield() {
    if (!shieldCollider) return;
    if (!shieldCollider->enabled()) {
        // Up: only the shield can be touched now, and the pulse marks it.
        if (shieldAnimator) shieldAnimator->Play(states::kShieldPulse, -1, 0.0f);
        shieldCollider->SetEnabled(true);
        if (blockCollider) blockCollider->SetEnabled(false);
    } else {
        shieldCollider->SetEnabled(false);
        if (blockCollider) blockCollider->SetEnabled(true);
    }
    // Exactly one toggle is pending at any time.
    StartCoroutine(ShieldTime());
}

Routine Block::ShieldTime() {
    co_await Wait(kShieldPhase);
    ToggleShield();
}

// ---- damage ----

void Block::TakeDamage(int damage) {
    ++hitsBeforeBroken;
    ShowHit(damage);
    if (hitSound) hitSound->Play();
}

void Block::TakeIndirectDamage(int damage) { ShowHit(damage); }

// ---- removal ----

void Block::Break() {
    SpawnAtBlock(breakEffect);

    MainDrop();

    CuboidDrop();

    if (MultiblockRotator* group = parent.get()) group->numberOfPieces -= 1;

    // Survival pays by time, not by blocks.
    if (GameManager* controller = GameManager::Instance) {
        if (controller->classicMode) controller->score += points - hitsBeforeBroken;
        controller->blocksBrokenThisGame += 1;
        controller->events.Raise(GameEvent::BlockBroken);
    }

    Destroy(gameObject());
}

void Block::Destroy() {
    SpawnAtBlock(breakEffect);
    Destroy(gameObject());
}

void Block::MuteDestroy() {
    SpawnAtBlock(breakEffectMute);
    Destroy(gameObject());
}

// ---- set-up steps ----

void Block::RollRoles() {
    // A roll that is not made draws nothing; a roll never clears what the template set.
    const int level = GameManager::Instance ? GameManager::Instance->currentLevel : 0;

    // 1. Powerup.
    if (canHavePowerups && ownDraws.Or(random()).Range(0.0f, 100.0f) < percentChanceForPowerup) powerupBlock = true;

    // 2. Shield, from its level on.
    if (canHaveShield && level >= levelRequiredForShield &&
        ownDraws.Or(random()).Range(0.0f, 100.0f) < percentChanceForShield)
        shield = true;

    // 3. Boulder, from its level on, never on a powerup block.
    if (!powerupBlock && canDropBoulder && level >= levelToBeginDroppingBoulders &&
        ownDraws.Or(random()).Range(0.0f, 100.0f) < percentChanceForBoulder)
        boulderBlock = true;
}

Routine Block::WaitToSpawn() {
    co_await Wait(ownDraws.Or(random()).Range(0.0f, kMaxSpawnDelay));
    if (graphic) graphic->SetActive(true);
    // Survival rows slide in without the pop.
    if (!endlessMode && animator) animator->Play(states::kBlockSpawn, -1, 0.0f);
}

// ---- damage steps ----

void Block::ShowHit(int damage) {
    if (animator) animator->Play(states::kBlockHit, -1, 0.0f);

    health -= static_cast<float>(damage);

    // Entry 0 fades with the share of health left; a hit past zero may take it below 0.
    if (!colorSprites.empty() && colorSprites[0]) {
        SpriteRenderer& shown = *colorSprites[0];
        shown.color = shown.color.WithAlpha(health / maxHealth);
    }
}

// ---- break steps ----

void Block::MainDrop() {
    // At most one object; the first rule that applies wins.

    // 1. An explosive block's drop is its blast.
    if (explosive) {
        SpawnAtBlock(explosionTemplate);
        return;
    }

    // 2. One break in a hundred gives a Classic player short of health a new one.
    const float r = ownDraws.Or(random()).Range(0.0f, 100.0f);
    const GameManager* controller = GameManager::Instance;
    if (r <= kHealthDropChance && controller && controller->classicMode &&
        controller->health < GameManager::kMaxHealth) {
        SpawnAtBlock(healthDrop);
        return;
    }

    // 3. The roles exclude each other, so this is one drop at most.
    if (powerupBlock && !powerups.empty()) {
        const int k = ownDraws.Or(random()).Range(0, static_cast<int>(powerups.size()));
        SpawnAtBlock(powerups[static_cast<size_t>(k)]);
    }
    if (boulderBlock) SpawnAtBlock(boulder);
}

void Block::CuboidDrop() {
    if (!dropCuboids) return;
    if (ownDraws.Or(random()).Range(0.0f, 100.0f) > percentChanceForCuboids) return;
    // A template that allows fewer than one cuboid drops none.
    if (maxCuboids < 1) return;
    const int n = ownDraws.Or(random()).Range(1, maxCuboids + 1);
    for (int i = 0; i < n; ++i) SpawnAtBlock(cuboid);
}

void Block::SpawnAtBlock(const Template* prefab) {
    if (prefab) Spawn(*prefab, transform().position(), Rotation::Identity());
}

}  // namespace game
