#pragma once
/// The gate at the top of a Classic stage. It stays whole while blocks remain, turns weak once
/// none is left, and the next ball that touches it breaks it: the balls and falling pickups are
/// cleared and the controller moves on to the next level, which restores the barrier at once.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

using namespace engine;

class PlayerCamera;

class Barrier : public Behaviour {
public:
    // ---- set on the barrier's scene object ----
    Ref<SpriteRenderer> barrierSprite;  // hidden by a break, shown by a restore
    Ref<ParticleSystem> breakEffectParticles;
    Ref<Animator> breakEffectAnimator;  // "Barrier Break", beside the restore
    Ref<Animator> animator;             // "Static", "Barrier Weak", "Barrier Restore"
    Ref<PlayerCamera> playerCamera;     // the big shake
    std::vector<Ref<AudioSource>> barrierBreakSounds;

private:
    bool readyTobreak = false;  // weak: the next ball breaks it

public:
    // ---- hooks ----
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    // ---- operations ----
    /// Arms the block watch for a Classic stage; each stage adds one more repeating watch.
    void StartGame();
    /// Stops every watch and shows the idle look.
    void EndGame();
    /// The watch: weak once no object tagged "Block" is left.
    void CheckForBlocks();
    void Break();
    /// Whole again.
    void Restore();

    // ---- read access for tests and the bot ----
    bool weak() const { return readyTobreak; }

private:
    void PlayStatic();
    void IdleReset();
};

}  // namespace game
