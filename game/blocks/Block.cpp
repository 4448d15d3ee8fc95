#include "game/blocks/Block.h"

#include <algorithm>

#include "game/blocks/MultiblockRotator.h"
#include "game/flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

namespace {
// The longest a block waits before it appears, so a fresh stage ripples in.
constexpr float kMaxSpawnDelay = 0.3f;
// How far a Survival block creeps down on every physics step.
constexpr float kSurvivalDescentPerStep = 0.002f;
constexpr int kMaxStartingHealth = 5;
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

    const int h = random().Range(1, upper);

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
    const int quarterTurns = random().Range(0, 4);
    transform().SetRotation(Rotation::Euler(90.0f * static_cast<float>(quarterTurns)));
}

// Shields are still to come: until then no block raises one.
Routine Block::ApplyAttributes() { co_return; }

void Block::ToggleShield() {}

Routine Block::ShieldTime() { co_return; }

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

// The powerup, shield and boulder rolls are still to come: until then a block keeps the roles
// its template gave it.
void Block::RollRoles() {}

Routine Block::WaitToSpawn() {
    co_await Wait(random().Range(0.0f, kMaxSpawnDelay));
    if (graphic) graphic->SetActive(true);
    // Survival rows slide in without the pop.
    if (!endlessMode && animator) animator->Play("Block Spawn", -1, 0.0f);
}

// ---- damage steps ----

void Block::ShowHit(int damage) {
    if (animator) animator->Play("Block Hit", -1, 0.0f);

    health -= static_cast<float>(damage);

    // Entry 0 fades with the share of health left; a hit past zero may take it below 0.
    if (!colorSprites.empty() && colorSprites[0]) {
        SpriteRenderer& shown = *colorSprites[0];
        shown.color = shown.color.WithAlpha(health / maxHealth);
    }
}

// ---- break steps ----

// Drops are still to come: until then a breaking block leaves only its effect.
void Block::MainDrop() {}

void Block::CuboidDrop() {}

void Block::SpawnAtBlock(const Template* prefab) {
    if (prefab) Spawn(*prefab, transform().position(), Rotation::Identity());
}

}  // namespace game
