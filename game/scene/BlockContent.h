#pragma once
/// The block templates the stages and rows are built from, and the effects they leave.

#include <array>

#include "game/blocks/Block.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"

namespace game {

class SceneContent;

/// Physics layer of every block collider and shield.
namespace block_layers {
constexpr int kBlock = 10;
}  // namespace block_layers

/// One kind of block, as its template sets the `Block` on it.
struct BlockDef {
    /// Name of the template.
    const char* name = "Block";
    /// Prefix of its sprites: "block" (square) or "bar".
    const char* looks = "block";
    /// Long and thin rather than square: a tenth longer and half as thick, so it fits a node
    /// cell either way round.
    bool bar = false;
    /// Takes a random quarter turn when it appears.
    bool randomlyRotate = false;
    /// Bursts when broken, breaking its neighbours.
    bool explosive = false;
    /// May carry a shield.
    bool canHaveShield = true;
    /// Chance of a shield, percent.
    float percentChanceForShield = 15.0f;
    /// First level at which it may carry a shield.
    int levelRequiredForShield = 4;
    /// May drop a powerup when broken.
    bool canHavePowerups = true;
    /// Chance of a powerup, percent.
    float percentChanceForPowerup = Block::kDefaultPercentChanceForPowerup;
    /// May drop a boulder when broken.
    bool canDropBoulder = true;
    /// Chance of a boulder, percent.
    float percentChanceForBoulder = Block::kDefaultPercentChanceForBoulder;
    /// First level at which it may drop a boulder.
    int levelToBeginDroppingBoulders = Block::kDefaultLevelToBeginDroppingBoulders;
    /// May drop cuboids when broken.
    bool dropCuboids = true;
    /// Chance of cuboids, percent.
    float percentChanceForCuboids = 8.0f;
    /// Most cuboids it drops at once.
    int maxCuboids = 2;
};

/// Every kind of block, and what they share.
struct BlockKindsDef {
    /// Side of a square block, world units; layouts space their nodes a little wider than this.
    float side = 0.6f;
    /// How far a shield stands proud of its block on every side, world units.
    float shieldMargin = 0.08f;
    /// Levels from which blocks may start with 2, 3, 4 and 5 health: level 1 only ones,
    /// five-hit blocks from level 7.
    std::array<int, 4> healthLevelRequirements{2, 3, 5, 7};
    /// The everyday square block.
    BlockDef basic{};
    /// Long and thin, in a random quarter turn.
    BlockDef bar{.name = "Bar Block", .looks = "bar", .bar = true, .randomlyRotate = true};
    /// Likely to carry a shield once levels allow.
    BlockDef armoured{.name = "Armoured Block", .percentChanceForShield = 60.0f, .levelRequiredForShield = 2};
    /// Bursts when broken; never shielded.
    BlockDef explosive{.name = "Explosive Block", .explosive = true, .canHaveShield = false};
    /// Likely to drop a powerup or cuboids, never a boulder.
    BlockDef treasure{.name = "Treasure Block",
                      .percentChanceForPowerup = 45.0f,
                      .canDropBoulder = false,
                      .percentChanceForCuboids = 60.0f,
                      .maxCuboids = 4};

    /// Size of a block of `kind`, world units.
    constexpr engine::Vector2 SizeOf(const BlockDef& kind) const {
        return kind.bar ? engine::Vector2(side * 1.1f, side * 0.5f) : engine::Vector2(side, side);
    }
};

/// What the controller's spawn tiers draw from. Every template holds one `Block` on its root.
struct BlockTemplates {
    const engine::Template* basic = nullptr;      // the everyday square block
    const engine::Template* bar = nullptr;        // long and thin, takes a random quarter turn
    const engine::Template* armoured = nullptr;   // likely to carry a shield once levels allow
    const engine::Template* explosive = nullptr;  // bursts when broken
    const engine::Template* treasure = nullptr;   // likely to drop a powerup or cuboids
};

/// Builds the block templates and their effects into `content`.
BlockTemplates BuildBlockTemplates(SceneContent& content, const BlockKindsDef& def = {});

}  // namespace game
