#pragma once
/// The hazards and prizes that breaking blocks leave: the powerup pickups, the health drop,
/// boulders, cuboids, explosions; the gun's bullet, the object a phasing ball leaves, the
/// Survival row trigger, and the collision rules of their layers.

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/physics/PhysicsMaterial2D.h"

namespace engine {
class Physics2D;
}

namespace game {

class SceneContent;

/// Physics layers of the things that fall out of blocks and of the gun's shots. Each meets
/// only what it must, so pickups fall through blocks and balls, and shots pass the balls.
namespace hazard_layers {
constexpr int kPickup = 16;   // powerups and cuboids: the puck, the walls, the kill zone
constexpr int kBoulder = 17;  // boulders: everything solid except pickups
constexpr int kBullet = 18;   // shots: blocks, shields, boulders, walls and barrier
constexpr int kBuster = 19;   // what a phasing ball leaves: blocks only
}  // namespace hazard_layers

/// The pickups (the five powerups and the health drop): they float down slowly enough to be chased.
struct PickupDef {
    /// Radius of the collider, world units.
    float radius = 0.22f;
    /// Gravity scale of the body, times the world's gravity.
    float gravityScale = 0.45f;
    /// Drag (linear damping) of the body, per second: it falls at about 5 units a second at most.
    float drag = 0.9f;
    /// Surface of the collider.
    engine::PhysicsMaterial2D material{0.0f, 0.3f};
    /// Side of the look, world units.
    float lookSize = 0.5f;
};

/// Boulders: heavier than pickups, spinning, and they bounce off what they hit.
struct BoulderDef {
    /// Radius of the collider, world units.
    float radius = 0.26f;
    /// Gravity scale of the body, times the world's gravity.
    float gravityScale = 0.55f;
    /// Drag (linear damping) of the body, per second.
    float drag = 0.25f;
    /// Angular drag of the body, per second.
    float angularDrag = 0.2f;
    /// Largest torque of the spin it is given at launch: about 300 degrees a second at the most.
    float rotationSpeed = 8.0f;
    /// Surface of the collider.
    engine::PhysicsMaterial2D material{0.4f, 0.35f};
    /// Side of the look, world units.
    float lookSize = 0.55f;
};

/// Cuboids, the shop's currency, dropped by blocks.
struct CuboidDef {
    /// Side of the square collider, world units.
    float size = 0.26f;
    /// Gravity scale of the body, times the world's gravity.
    float gravityScale = 0.6f;
    /// Speed limit, world units per second.
    float maxVelocity = 3.5f;
    /// Surface of the collider.
    engine::PhysicsMaterial2D material{0.2f, 0.4f};
    /// Side of the look, world units.
    float lookSize = 0.3f;
};

/// Explosions of explosive blocks.
struct ExplosionDef {
    /// Reach of the blast, world units: every neighbouring node's block, diagonals too.
    float radius = 0.8f;
    /// Seconds the explosion's object and its flash last.
    float lifetime = 0.7f;
};

/// The gun's bullet.
struct BulletDef {
    /// Size of its collider and look, world units.
    engine::Vector2 size{0.08f, 0.26f};
    /// Mass of its body, in ball masses.
    float mass = 1.0f;
    /// Launch impulse upward; at a mass of 1 this is its speed, world units per second.
    float speed = 14.0f;
};

/// What a phasing ball leaves where its phase ends.
struct PhaseEndBusterDef {
    /// How much wider than the ball it is, world units, so it finds the block the ball ended
    /// in or the one it just left.
    float margin = 0.06f;
    /// Mass of its body, in ball masses; a body of its own lets it meet the blocks' static colliders.
    float mass = 0.01f;
};

/// Everything the hazards and prizes are built from.
struct HazardDef {
    /// Powerup pickups and the health drop.
    PickupDef pickup;
    /// Boulders.
    BoulderDef boulder;
    /// Cuboids.
    CuboidDef cuboid;
    /// Explosions.
    ExplosionDef explosion;
    /// The gun's bullet.
    BulletDef bullet;
    /// What a phasing ball leaves.
    PhaseEndBusterDef phaseEndBuster;
};

/// Templates that blocks, the ball and the gun find by name when they are spawned:
/// "Split Powerup", "Puck Powerup", "Phase Powerup", "Slow Motion Powerup", "Gun Powerup",
/// "Health Powerup", "Boulder", "Cuboid", "Explosion", "Player Bullet", "Phase End Buster",
/// and the controller's "Spawn Checker".
struct HazardTemplates {
    std::vector<const engine::Template*> powerups;  // the five effects, in effect order
    const engine::Template* healthDrop = nullptr;
    const engine::Template* boulder = nullptr;
    const engine::Template* cuboid = nullptr;
    const engine::Template* explosion = nullptr;
    const engine::Template* bullet = nullptr;
    const engine::Template* phaseEndBuster = nullptr;
    const engine::Template* spawnChecker = nullptr;
};

/// Builds those templates into `content`; the phase-end object is sized to a ball of
/// `ballRadius` (world units). The playfield's gun is given the bullet from what this returns.
HazardTemplates BuildHazardTemplates(SceneContent& content, float ballRadius, const HazardDef& def = {});

/// Who meets whom among the layers above; the ball's and the playfield's own rules stay.
void SetHazardLayers(engine::Physics2D& physics);

}  // namespace game
