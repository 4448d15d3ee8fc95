#pragma once
/// The hazards and prizes that breaking blocks leave: the powerup pickups, the health drop,
/// boulders, cuboids, explosions; the gun's bullet, the object a phasing ball leaves, block
/// groups (multiblocks and spinners), the Survival row trigger, and the collision rules of
/// their layers.

#include <vector>

#include "game/flow/NodeGroup.h"
#include "game/flow/SpawnTier.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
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

/// The groups of blocks: multiblocks of two to four pieces and spinners, made of the content's
/// block templates ("Block", "Bar Block", "Armoured Block", "Explosive Block", "Treasure Block").
struct GroupTemplates {
    const engine::Template* pair = nullptr;      // two blocks side by side, turned as one
    const engine::Template* trio = nullptr;      // an L of three, turned as one
    const engine::Template* quad = nullptr;      // a square of four with a treasure in it
    const engine::Template* fuse = nullptr;      // two explosives with a block between
    const engine::Template* spinner = nullptr;   // two bars turning round their middle
    const engine::Template* windmill = nullptr;  // four blocks turning round their middle
};

/// Builds the group templates; their pieces are the content's block templates, found by name
/// when a group is spawned.
GroupTemplates BuildGroupTemplates(SceneContent& content);

/// Adds the groups to the controller's tiers: Classic brings one more of them with most
/// levels up to 8. Survival takes only groups that don't spin (its blocks creep down one by
/// one, and a spinning group would carry its pieces round instead), and only the lightest.
void AddGroupTiers(const GroupTemplates& groups, std::vector<SpawnTier>& spawnTiers,
                   std::vector<SpawnTier>& endlessSpawnTiers);

/// Puts a node marker (a box only layout tooling shows; `NodeEditor` takes it off when play
/// starts) on every Classic node and Survival spawn point.
void MarkNodes(SceneContent& content, const std::vector<NodeGroup>& nodeGroups,
               const std::vector<engine::Ref<engine::GameObject>>& endlessSpawnpoints);

/// Who meets whom among the layers above; the ball's and the playfield's own rules stay.
void SetHazardLayers(engine::Physics2D& physics);

}  // namespace game
