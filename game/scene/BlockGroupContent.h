#pragma once
/// Block groups and the layout's node markers: multiblocks and spinners made of the content's
/// block templates, the tiers that bring them into play, and the boxes that show the nodes in
/// layout tooling.

#include <vector>

#include "game/flow/NodeGroup.h"
#include "game/flow/SpawnTier.h"
#include "game/scene/StageContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace game {

class SceneContent;

/// One piece of a block group: a block template spawned under the group's root.
struct GroupPieceDef {
    /// Name of the block template it is made of.
    const char* block = "Block";
    /// Offset from the group's centre, world units.
    engine::Vector2 offset;
    /// Scale of the whole block, colliders and looks alike.
    float scale = 1.0f;
    /// Turn of the piece within the group, degrees.
    float turn = 0.0f;
};

/// A group of blocks that counts as one multiblock.
struct GroupDef {
    /// Name of the group's template.
    const char* name = "Group";
    /// Its pieces; pieces never turn on their own.
    std::vector<GroupPieceDef> pieces;
    /// Takes a random quarter turn as a whole when it appears.
    bool canBeRotated = false;
    /// Spin round its middle, degrees per second, in a random direction; 0 keeps it still.
    float spinSpeed = 0.0f;
};

/// Every group. The pieces of each share one cell of the layout grid, so a group never
/// crowds its neighbours.
struct GroupsDef {
    /// Offset from a cell's centre to the centres of its quarters, world units.
    static constexpr float kQuarter = StageDef{}.nodeSpacing * 0.24f;
    /// Two bars one above the other, turned as one.
    GroupDef pair{.name = "Pair Group",
                  .pieces = {{"Bar Block", {0.0f, kQuarter}, 0.55f}, {"Bar Block", {0.0f, -kQuarter}, 0.55f}},
                  .canBeRotated = true};
    /// Three small blocks in an L, turned as one.
    GroupDef trio{.name = "Trio Group",
                  .pieces = {{"Block", {-kQuarter, kQuarter}, 0.48f},
                             {"Block", {-kQuarter, -kQuarter}, 0.48f},
                             {"Block", {kQuarter, -kQuarter}, 0.48f}},
                  .canBeRotated = true};
    /// A square of four, one of them a treasure.
    GroupDef quad{.name = "Quad Group",
                  .pieces = {{"Block", {-kQuarter, kQuarter}, 0.48f},
                             {"Treasure Block", {kQuarter, kQuarter}, 0.48f},
                             {"Block", {-kQuarter, -kQuarter}, 0.48f},
                             {"Armoured Block", {kQuarter, -kQuarter}, 0.48f}}};
    /// Two explosives with a block between: breaking one sets the rest off.
    GroupDef fuse{.name = "Fuse Group",
                  .pieces = {{"Explosive Block", {-0.24f, 0.0f}, 0.4f},
                             {"Block", {0.0f, 0.0f}, 0.4f},
                             {"Explosive Block", {0.24f, 0.0f}, 0.4f}},
                  .canBeRotated = true};
    /// Two short bars end to end, turning round their middle.
    GroupDef spinner{.name = "Spinner Group",
                     .pieces = {{"Bar Block", {-0.19f, 0.0f}, 0.55f}, {"Bar Block", {0.19f, 0.0f}, 0.55f}},
                     .spinSpeed = 90.0f};
    /// Four small blocks turning round their middle, small enough to stay inside their cell.
    GroupDef windmill{.name = "Windmill Group",
                      .pieces = {{"Block", {-0.15f, 0.15f}, 0.4f},
                                 {"Block", {0.15f, 0.15f}, 0.4f},
                                 {"Block", {-0.15f, -0.15f}, 0.4f},
                                 {"Block", {0.15f, -0.15f}, 0.4f}},
                      .spinSpeed = 60.0f};
};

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
GroupTemplates BuildGroupTemplates(SceneContent& content, const GroupsDef& def = {});

/// Adds the groups to the controller's tiers: Classic brings one more of them with most
/// levels up to 8. Survival takes only groups that don't spin (its blocks creep down one by
/// one, and a spinning group would carry its pieces round instead), and only the lightest.
void AddGroupTiers(const GroupTemplates& groups, std::vector<SpawnTier>& spawnTiers,
                   std::vector<SpawnTier>& endlessSpawnTiers);

/// Puts a node marker (a box only layout tooling shows; `NodeEditor` takes it off when play
/// starts) on every Classic node and Survival spawn point.
void MarkNodes(SceneContent& content, const std::vector<NodeGroup>& nodeGroups,
               const std::vector<engine::Ref<engine::GameObject>>& endlessSpawnpoints);

}  // namespace game
