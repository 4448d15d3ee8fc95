#pragma once
/// A ball in play. Physics moves it; the ball keeps itself under a speed limit, damages the
/// blocks it touches, turns every puck hit into a timed boost, pushes itself up when it has
/// been sinking against a block, kicks itself sideways when it has gone straight up and down
/// too long, and removes itself when broken.

#include <vector>

#include "game/balls/BoostMode.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class AudioSource;
class CircleCollider2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace game {

using namespace engine;

class Ball : public Behaviour {
public:
    using BoostMode = game::BoostMode;

    // ---- parts of the ball, set on its template ----
    Ref<Rigidbody2D> rb;
    Ref<SpriteRenderer> ballSprite;            // its tint shows the boost mode
    Ref<TrailRenderer> trail;                  // its colours show the boost mode
    std::vector<Ref<GameObject>> splitPoints;  // where split children appear, and which way they go
    Ref<GameObject> splitDirectionController;  // parent of the split points, kept unrotated
    const Template* ballTemplate = nullptr;    // what a split makes
    Ref<CircleCollider2D> regularCollider;     // solid
    Ref<CircleCollider2D> triggerCollider;     // meets blocks while phasing
    Ref<CircleCollider2D> wallCollider;        // keeps a phasing ball inside the walls
    const Template* phaseEndBuster = nullptr;  // left where phasing ends
    Ref<ParticleSystem> phaseEffect;
    Ref<TrailRenderer> ballTrail;  // takes the worn look's width and material
    const Template* shieldHitEffect = nullptr;

    // ---- tunables ----
    int damage = 1;                        // per block hit
    float maxVelocity = 5.0f;              // current speed limit
    float minXVelocity = 0.01f;            // threshold of the sideways tweak
    float maxStraightTime = 0.0f;          // seconds within minXVelocity before the kick; 0: never
    std::vector<BoostMode> boostModes;     // gentlest first; entry 0 is the unboosted colour
    const Template* hitEffect = nullptr;   // current hit effect; a boost swaps it
    Ref<GameObject> endGameMagnetGraphic;  // shown once a Classic stage is down to two blocks
    Ref<AudioSource> puckHitSound;         // louder for faster hits

private:
    // ---- state ----
    float defaultMaxVelocity = 0.0f;  // unboosted limit, 7 from creation on
    int defaultDamage = 0;            // unboosted damage
    bool speedBoostApplied = false;
    const Template* defaultHitEffect = nullptr;
    float boostTime = 0.0f;     // seconds of boost left
    bool yNudgeApplied = true;  // the nudge is cooling down
    bool touchingBlock = false;
    bool needsYNudge = false;  // once found sinking, for good
    bool phasing = false;
    float phaseTime = 0.0f;      // seconds of phasing left
    int lastBoostModeIndex = 0;  // entry of boostModes applied last
    float straightTime = 0.0f;   // seconds its sideways speed has stayed within minXVelocity

public:
    /// The unboosted ball, as every boost end leaves it: its speed limit (world units per
    /// second), gravity scale and drag (per second).
    static constexpr float kUnboostedMaxVelocity = 7.0f;
    static constexpr float kUnboostedGravityScale = 0.5f;
    static constexpr float kUnboostedDrag = 0.4f;

    // ---- hooks ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;

    // ---- operations ----
    /// What creation sets, without starting the repeating call.
    void SetDefaults();
    /// Keeps the split directions fixed in the world however the ball spins.
    void FixSplitRotation();
    /// Phasing through blocks for 3 s, or for `time` seconds.
    void Phase();
    void ManualPhase(float time);
    /// Classifies a puck hit by the rebound speed and boosts the ball accordingly.
    void SpeedBoost(const Collision2D& collision);
    /// Boost by mode number, 1 being the gentlest.
    void BoostStart(int boostModeNumber);
    void BoostEnd();
    /// Boost by index into `boostModes`, for split children taking on their parent's boost.
    void ManualBoostStart(int lastBoostIndex);
    /// Replaces the ball by one ball per split point.
    void Split();
    /// Removes the ball, leaving its current hit effect.
    void BreakBall();

    // ---- read access for tests ----
    bool boosted() const { return speedBoostApplied; }
    float unboostedMaxVelocity() const { return defaultMaxVelocity; }
    float boostTimeLeft() const { return boostTime; }
    int currentBoostModeIndex() const { return lastBoostModeIndex; }
    bool isPhasing() const { return phasing; }
    float phaseTimeLeft() const { return phasing ? phaseTime : 0.0f; }
    bool sinking() const { return needsYNudge; }
    bool isTouchingBlock() const { return touchingBlock; }
    bool nudgeCoolingDown() const { return yNudgeApplied; }
    float straightSeconds() const { return straightTime; }
    const Template* unboostedHitEffect() const { return defaultHitEffect; }

private:
    // ---- per-frame steps, in the order they run ----
    void PhaseColliderSwitch();
    void ShowEndGameMagnet();
    void CountDownBoost();
    void CountDownPhase();
    void LimitSpeed();
    void WatchVerticalVelocity();
    void NudgeIfStuck();
    void KickIfStraight();

    // ---- waiting routines ----
    Routine CheckYVelocity();
    Routine NudgeCooldown();

    // ---- helpers ----
    void WearLook();
    void StopBoostEffect(int index);
    void StopBoostEffects();
    void ApplyBoostMode(const BoostMode& mode, float trailStartAlpha);
    void SpawnEffect(const Template* effect, Vector3 position);
    /// Sideways kick for a ball moving too straight up and down.
    void SuddenXVelcoityTweak();
};

}  // namespace game
