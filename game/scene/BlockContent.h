#pragma once
/// The block templates the stages and rows are built from, and the effects they leave.

#include "platform/core/Template.h"

namespace game {

class SceneContent;

/// Physics layer of every block collider and shield.
namespace block_layers {
constexpr int kBlock = 10;
}  // namespace block_layers

/// Side of a square block, world units; layouts space their nodes a little wider than this.
/// A bar is a tenth longer and half as thick, so it fits a node cell either way round.
constexpr float kBlockSize = 0.6f;

/// What the controller's spawn tiers draw from. Every template holds one `Block` on its root.
struct BlockTemplates {
    const engine::Template* basic = nullptr;      // the everyday square block
    const engine::Template* bar = nullptr;        // long and thin, takes a random quarter turn
    const engine::Template* armoured = nullptr;   // likely to carry a shield once levels allow
    const engine::Template* explosive = nullptr;  // bursts when broken
    const engine::Template* treasure = nullptr;   // likely to drop a powerup or cuboids
};

/// Builds the block templates and their effects into `content`.
BlockTemplates BuildBlockTemplates(SceneContent& content);

}  // namespace game
