#pragma once
/// Block groups and the layout's node markers: multiblocks and spinners made of the content's
/// block templates, the tiers that bring them into play, and the boxes that show the nodes in
/// layout tooling.

#include <vector>

#include "game/flow/NodeGroup.h"
#include "game/flow/SpawnTier.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace game {

class SceneContent;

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

}  // namespace game
