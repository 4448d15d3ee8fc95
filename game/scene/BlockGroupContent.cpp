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

struct Piece {
    const char* block;  // the block template it is made of
    Vector2 offset;     // from the group's centre, world units
    float scale;        // of the whole block, colliders and looks alike
    float turn = 0.0f;  // degrees
};

/// A group root: the multiblock count, optionally a quarter turn and a spin, and the pieces,
/// each a block template spawned under it and told which group it belongs to.
const Template& AddGroup(SceneContent& content, std::string name, std::vector<Piece> pieces, bool canBeRotated,
                         float spinSpeed) {
    return content.AddTemplate(std::move(name), [&content, pieces, canBeRotated, spinSpeed](GameObject& root) {
        Scene& scene = root.scene();
        auto& group = root.AddComponent<MultiblockRotator>();
        group.canBeRotated = canBeRotated;
        if (spinSpeed != 0.0f) {
            auto& spin = root.AddComponent<Rotator>();
            spin.speed = spinSpeed;
            spin.randomDirection = true;
        }
        const Vector2 centre = root.transform().position().xy();
        for (const Piece& piece : pieces) {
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

GroupTemplates BuildGroupTemplates(SceneContent& content) {
    // The pieces share one layout cell, so a group never crowds its neighbours.
    const float q = kNodeSpacing * 0.24f;  // a quarter cell from the centre
    GroupTemplates built;
    // Two bars one above the other; the group turns them as one.
    built.pair = &AddGroup(content, "Pair Group", {{"Bar Block", {0.0f, q}, 0.55f}, {"Bar Block", {0.0f, -q}, 0.55f}},
                           true, 0.0f);
    // Three small blocks in an L.
    built.trio =
        &AddGroup(content, "Trio Group",
                  {{"Block", {-q, q}, 0.48f}, {"Block", {-q, -q}, 0.48f}, {"Block", {q, -q}, 0.48f}}, true, 0.0f);
    // A square of four, one of them a treasure.
    built.quad = &AddGroup(content, "Quad Group",
                           {{"Block", {-q, q}, 0.48f},
                            {"Treasure Block", {q, q}, 0.48f},
                            {"Block", {-q, -q}, 0.48f},
                            {"Armoured Block", {q, -q}, 0.48f}},
                           false, 0.0f);
    // Two explosives with a block between: breaking one sets the rest off.
    built.fuse = &AddGroup(content, "Fuse Group",
                           {{"Explosive Block", {-0.24f, 0.0f}, 0.4f},
                            {"Block", {0.0f, 0.0f}, 0.4f},
                            {"Explosive Block", {0.24f, 0.0f}, 0.4f}},
                           true, 0.0f);
    // Two short bars end to end, turning round their middle.
    built.spinner =
        &AddGroup(content, "Spinner Group", {{"Bar Block", {-0.19f, 0.0f}, 0.55f}, {"Bar Block", {0.19f, 0.0f}, 0.55f}},
                  false, 90.0f);
    // Four small blocks turning round their middle, small enough to stay inside their cell.
    const float w = 0.15f;
    built.windmill = &AddGroup(
        content, "Windmill Group",
        {{"Block", {-w, w}, 0.4f}, {"Block", {w, w}, 0.4f}, {"Block", {-w, -w}, 0.4f}, {"Block", {w, -w}, 0.4f}}, false,
        60.0f);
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
