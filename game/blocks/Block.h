#pragma once
/// A breakable block. Its starting health, look and worth follow the level it is spawned on;
/// balls, bullets and explosions wear it down, and the frame that finds it spent breaks it,
/// pays its points and removes it.

#include <vector>

#include "game/flow/OwnDraws.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"

namespace engine {
class Animator;
class AudioSource;
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

using namespace engine;

class MultiblockRotator;

class Block : public Behaviour {
public:
    // ---- roles and tunables, set on the template (code sets the ones marked) ----
    bool randomlyRotate = false;  // a random quarter turn at set-up
    bool explosive = false;
    const Template* explosionTemplate = nullptr;
    bool shield = false;                       // the shield roll may set it, never clear it
    Ref<GameObject> endStageMagnet;            // inactive; the controller shows it on the last blocks
    bool endlessMode = false;                  // set by the controller on every Survival row block
    float health = 0.0f;                       // set at set-up; breaks at 0 or less
    int points = 1;                            // replaced at set-up
    std::vector<int> healthLevelRequirements;  // level thresholds of the health tiers, 4 used
    float percentChanceForShield = 0.0f;
    int levelRequiredForShield = 0;
    bool canHaveShield = false;
    Ref<GameObject> shieldOuter;
    Ref<GameObject> shieldInner;
    Ref<Collider2D> shieldCollider;  // on an object tagged "Shield"
    Ref<Collider2D> blockCollider;   // on an object tagged "Block"
    const Template* breakEffect = nullptr;
    const Template* breakEffectMute = nullptr;
    bool canHavePowerups = false;
    float percentChanceForPowerup = kDefaultPercentChanceForPowerup;
    std::vector<const Template*> powerups;
    bool canDropBoulder = false;
    float percentChanceForBoulder = kDefaultPercentChanceForBoulder;
    int levelToBeginDroppingBoulders = kDefaultLevelToBeginDroppingBoulders;
    const Template* boulder = nullptr;
    const Template* healthDrop = nullptr;
    std::vector<Sprite> lvSprites;                  // look for starting health h at h - 1
    std::vector<Ref<SpriteRenderer>> mainSprites;   // show the look
    std::vector<Ref<SpriteRenderer>> colorSprites;  // carry the stage colour; entry 0's alpha shows health
    Ref<Animator> animator;                         // "Block Spawn", "Block Hit"
    Ref<MultiblockRotator> parent;                  // the group this block is a piece of, if any
    Ref<GameObject> graphic;                        // inactive until the block appears
    Ref<Animator> shieldAnimator;
    Ref<AudioSource> hitSound;
    const Template* cuboid = nullptr;
    bool dropCuboids = false;
    float percentChanceForCuboids = 0.0f;
    int maxCuboids = 0;
    OwnDraws ownDraws;  // a daily stage's block draws from a stream of its own

private:
    // ---- state ----
    bool powerupBlock = false;
    bool boulderBlock = false;
    float maxHealth = 0.0f;    // starting health: the health alpha's denominator
    int hitsBeforeBroken = 0;  // direct hits taken; each costs a point

public:
    /// How far a Survival block creeps down on every physics step, world units; the row
    /// trigger comes down at the same pace.
    static constexpr float kSurvivalDescentPerStep = 0.002f;
    /// The drop rolls a block makes unless its template says otherwise: percent chances of a
    /// powerup and of a boulder, and the first level that drops boulders.
    static constexpr float kDefaultPercentChanceForPowerup = 10.0f;
    static constexpr float kDefaultPercentChanceForBoulder = 10.0f;
    static constexpr int kDefaultLevelToBeginDroppingBoulders = 3;

    using Behaviour::Destroy;

    // ---- hooks ----
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // ---- set-up ----
    /// Starting health from the level's tier, its look and its worth.
    void SetMaxHealh();
    /// The random quarter turn.
    void Rotate();
    /// Shows the shield and starts its cycle.
    Routine ApplyAttributes();
    /// Raises or lowers the shield, then waits for the next toggle.
    void ToggleShield();
    Routine ShieldTime();

    // ---- damage ----
    /// A hit by a ball or what a phasing ball leaves: counts against the block's worth.
    void TakeDamage(int damage);
    /// A hit by an explosion or a bullet: costs no points and makes no hit sound.
    void TakeIndirectDamage(int damage);

    // ---- removal ----
    void Break();
    /// Removal with the break effect, but no drops and no points.
    void Destroy();
    /// The same, silent: for blocks cleared at the end of a game.
    void MuteDestroy();

    // ---- read access for tests ----
    float startingHealth() const { return maxHealth; }
    int directHits() const { return hitsBeforeBroken; }
    bool isPowerupBlock() const { return powerupBlock; }
    bool isBoulderBlock() const { return boulderBlock; }

private:
    // ---- set-up steps, in the order they run ----
    void RollRoles();
    Routine WaitToSpawn();

    // ---- damage steps ----
    void ShowHit(int damage);

    // ---- break steps ----
    void MainDrop();
    void CuboidDrop();
    void SpawnAtBlock(const Template* prefab);
};

}  // namespace game
