#pragma once
/// The hazards and prizes that breaking blocks leave: the powerup pickups, the health drop,
/// boulders, cuboids, explosions; the gun's bullet, the object a phasing ball leaves, the
/// Survival row trigger, and the collision rules of their layers.

#include <vector>

#include "platform/core/Template.h"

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

/// Builds those templates into `content`. Call it before the ball, the blocks and the
/// playfield are built: the playfield's gun takes the bullet as it is built.
HazardTemplates BuildHazardTemplates(SceneContent& content);

/// Who meets whom among the layers above; the ball's and the playfield's own rules stay.
void SetHazardLayers(engine::Physics2D& physics);

}  // namespace game
