#include "game/scene/BlockGroupContent.h"

#include <cairo.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "game/blocks/Block.h"
#include "game/blocks/MultiblockRotator.h"
#include "game/blocks/NodeEditor.h"
#include "game/blocks/Rotator.h"
#include "game/scene/SceneContent.h"
#include "game/scene/StageContent.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

using namespace engine;

namespace {

/// A group root: the multiblock count, optionally a quarter turn and a spin, and the pieces,
/// each a block template spawned under it and told which group it belongs to.
const Template& AddGroup(SceneContent& content, const GroupDef& def) {
    return content.AddTemplate(def.name, [&content, def](GameObject& root) {
        Scene& scene = root.scene();
        auto& group = root.AddComponent<MultiblockRotator>();
        group.canBeRotated = def.canBeRotated;
        if (def.spinSpeed != 0.0f) {
            auto& spin = root.AddComponent<Rotator>();
            spin.speed = def.spinSpeed;
            spin.randomDirection = true;
        }
        const Vector2 centre = root.transform().position().xy();
        for (const GroupPieceDef& piece : def.pieces) {
            const Template* kind = content.FindTemplate(piece.block);
            if (!kind) continue;
            GameObject& placed =
                scene.Spawn(*kind, centre + piece.offset, Rotation::Euler(piece.turn), &root.transform());
            placed.transform().SetLocalScale(Vector2(piece.scale, piece.scale));
            for (Block* block : placed.GetComponentsInChildren<Block>(true)) {
                block->parent = &group;
                // The group keeps its shape: pieces don't turn on their own.
                block->randomlyRotate = false;
                group.numberOfPieces += 1;
            }
        }
    });
}

}  // namespace

GroupTemplates BuildGroupTemplates(SceneContent& content, const GroupsDef& def) {
    GroupTemplates built;
    built.pair = &AddGroup(content, def.pair);
    built.trio = &AddGroup(content, def.trio);
    built.quad = &AddGroup(content, def.quad);
    built.fuse = &AddGroup(content, def.fuse);
    built.spinner = &AddGroup(content, def.spinner);
    built.windmill = &AddGroup(content, def.windmill);
    return built;
}

void AddGroupTiers(const GroupTemplates& groups, std::vector<SpawnTier>& spawnTiers,
                   std::vector<SpawnTier>& endlessSpawnTiers) {
    const auto add = [](std::vector<SpawnTier>& tiers, int level, std::initializer_list<const Template*> kinds) {
        SpawnTier tier;
        tier.levelToAdd = level;
        for (const Template* kind : kinds)
            if (kind) tier.blocks.push_back(kind);
        if (!tier.blocks.empty()) tiers.push_back(std::move(tier));
    };
    // Classic: a new kind of group at most levels, so each stage brings something new.
    add(spawnTiers, 2, {groups.pair});
    add(spawnTiers, 3, {groups.spinner});
    add(spawnTiers, 4, {groups.trio});
    add(spawnTiers, 5, {groups.fuse});
    add(spawnTiers, 6, {groups.quad, groups.windmill});
    add(spawnTiers, 8, {groups.fuse, groups.quad});
    // Survival: only a group that creeps down as one, and the lightest: cells of three or four
    // pieces arriving every few seconds are more than one ball can keep up with.
    add(endlessSpawnTiers, 10, {groups.pair});
}

void MarkNodes(SceneContent& content, const std::vector<NodeGroup>& nodeGroups,
               const std::vector<Ref<GameObject>>& endlessSpawnpoints) {
    constexpr float kSide = NodeEditor::kMarkerSize;
    auto marker = std::make_shared<SpriteAsset>();
    marker->name = "node/marker";
    marker->width = kSide;
    marker->height = kSide;
    marker->draw = [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.25);
        cairo_rectangle(cr, 0.0, 0.0, kSide, kSide);
        cairo_fill(cr);
    };
    content.assets.Add(Sprite(marker));
    const auto mark = [&content](GameObject& node) {
        auto& sprite = node.AddComponent<SpriteRenderer>();
        sprite.sprite = content.assets.sprite("node/marker");
        node.AddComponent<NodeEditor>().spriteToDelete = &sprite;
    };
    for (const NodeGroup& group : nodeGroups)
        for (const Ref<GameObject>& node : group.nodes)
            if (node) mark(*node);
    for (const Ref<GameObject>& point : endlessSpawnpoints)
        if (point) mark(*point);
}

}  // namespace game
