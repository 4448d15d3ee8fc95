#include "game/scene/StageContent.h"

#include <initializer_list>
#include <string>

#include "game/scene/BlockContent.h"
#include "game/scene/SceneContent.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"

namespace game {

using namespace engine;

namespace {

constexpr Color Hex(unsigned rgb) {
    return Color(static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
                 static_cast<float>(rgb & 0xFFu) / 255.0f, 1.0f);
}

std::vector<Color> Colors(std::initializer_list<unsigned> rgbs) {
    std::vector<Color> colors;
    for (unsigned rgb : rgbs) colors.push_back(Hex(rgb));
    return colors;
}

/// Tier of `level` holding the kinds given, leaving out any the block content lacks.
SpawnTier Tier(int level, std::initializer_list<const Template*> kinds) {
    SpawnTier tier;
    tier.levelToAdd = level;
    for (const Template* kind : kinds)
        if (kind) tier.blocks.push_back(kind);
    return tier;
}

}  // namespace

const std::vector<LayoutDesign>& ClassicLayoutDesigns() {
    // Mirror shapes and lopsided ones alternate, so consecutive stages rarely feel alike. Each
    // fills most of its seven rows: even the first levels, which place a block on only one node
    // in five, open with about ten blocks.
    // clang-format off
    static const std::vector<LayoutDesign> designs{
        {"Pyramid",
         {"...##...",
          "..####..",
          ".######.",
          "########",
          "########",
          "########",
          "########"}},
        {"Staircase",
         {"#####...",
          "######..",
          "#######.",
          "########",
          ".#######",
          "..######",
          "...#####"}},
        {"Window",
         {"#######",
          "#######",
          "###.###",
          "##...##",
          "###.###",
          "#######",
          "#######"}},
        {"Terraces",
         {"##..####",
          "##..####",
          "####..##",
          "####..##",
          "..######",
          "..######",
          "####.###"}},
        {"Fortress",
         {"#######",
          "#######",
          "##...##",
          "##.#.##",
          "##...##",
          "#######",
          "#######"}},
        {"Zigzag",
         {"######..",
          "..######",
          "######..",
          "..######",
          "######..",
          "..######",
          "######.."}},
        {"Bricks",
         {"########",
          "#######",
          "########",
          "#######",
          "########",
          "#######",
          "########"}},
        {"Columns",
         {"##.##.##",
          "##.##.##",
          "##.##.##",
          "##.##.##",
          "##.##.##",
          "##.##.##",
          "##.##.##"}},
        {"Chevron",
         {"##....##",
          "###..###",
          "########",
          ".######.",
          "##.##.##",
          "###..###",
          "########"}},
        {"Ring",
         {"..####..",
          ".######.",
          "########",
          "###..###",
          "########",
          ".######.",
          "..####.."}},
        {"Wall",
         {"########",
          "########",
          "########",
          "########",
          "########",
          "########",
          "########"}},
    };
    // clang-format on
    return designs;
}

const std::vector<SchemeDesign>& ColorSchemeDesigns() {
    // Light, saturated colours: every one stands out from the near-black field, and the
    // health fade (alpha) stays visible down to the last hit.
    static const std::vector<SchemeDesign> schemes{
        {"Neon", Colors({0xFF3B6B, 0xFFB020, 0x3BE3FF, 0x7CFF4F, 0xB98BFF}), false},
        {"Sunset", Colors({0xFF6B35, 0xF7C548, 0xFF4F8B, 0xFF9F1C, 0xFFD6A5}), false},
        {"Ocean", Colors({0x4CC9F0, 0x6FA8FF, 0x56CFE1, 0x72EFDD, 0xB8F2FF}), false},
        {"Forest", Colors({0x9EF01A, 0x70E000, 0x4ADE80, 0xCCFF33, 0xF2E94E}), false},
        {"Candy", Colors({0xFF99C8, 0xFCF6BD, 0xD0F4DE, 0xA9DEF9, 0xE4C1F9, 0xFFC09F}), false},
        {"Ember", Colors({0xFF5A5A, 0xFF8A4D, 0xFFC24D, 0xFFF04D}), false},
        // Okabe and Ito's palette, told apart with every common colour-vision deficiency.
        {"Clear Sight", Colors({0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442, 0xCC79A7, 0xD55E00}), true},
    };
    return schemes;
}

std::vector<ColorScheme> ColorSafeSchemes(const std::vector<ColorScheme>& usual) {
    // Okabe and Ito's colours and a white, ordered so that neighbours differ in lightness as
    // well as hue; each scheme starts further along, so stages still look apart.
    static const std::vector<Color> kSafe =
        Colors({0xE69F00, 0x56B4E9, 0xF0E442, 0xFFFFFF, 0xD55E00, 0x009E73, 0xCC79A7});
    std::vector<ColorScheme> safe;
    for (size_t s = 0; s < usual.size(); ++s) {
        ColorScheme scheme;
        for (size_t c = 0; c < usual[s].colors.size(); ++c) scheme.colors.push_back(kSafe[(s * 3 + c) % kSafe.size()]);
        safe.push_back(std::move(scheme));
    }
    return safe;
}

std::vector<Vector2> NodePositions(const LayoutDesign& design, const StageDef& def) {
    std::vector<Vector2> positions;
    for (size_t row = 0; row < design.rows.size(); ++row) {
        const std::string& cells = design.rows[row];
        const float centre = (static_cast<float>(cells.size()) - 1.0f) * 0.5f;
        const float y = def.topRowY - static_cast<float>(row) * def.nodeSpacing;
        for (size_t column = 0; column < cells.size(); ++column)
            if (cells[column] == '#') positions.push_back({(static_cast<float>(column) - centre) * def.nodeSpacing, y});
    }
    return positions;
}

std::vector<float> SurvivalColumns(const StageDef& def) {
    const float centre = (static_cast<float>(def.survivalColumns) - 1.0f) * 0.5f;
    std::vector<float> xs;
    for (int column = 0; column < def.survivalColumns; ++column)
        xs.push_back((static_cast<float>(column) - centre) * def.nodeSpacing);
    return xs;
}

StageObjects BuildStageContent(SceneContent& content, const BlockTemplates& blocks, const StageDef& def) {
    Scene& scene = content.engine.scene();
    StageObjects stage;

    // Classic layouts: one object per layout, one child per node.
    GameObject& layouts = scene.CreateObject("Stage Layouts");
    for (const LayoutDesign& design : ClassicLayoutDesigns()) {
        GameObject& group = scene.CreateObject(design.name, &layouts.transform());
        NodeGroup nodes;
        int index = 0;
        for (Vector2 position : NodePositions(design, def)) {
            GameObject& node = scene.CreateObject("Node " + std::to_string(index++), &group.transform());
            node.transform().SetPosition(position);
            nodes.nodes.emplace_back(&node);
        }
        stage.nodeGroups.push_back(std::move(nodes));
    }

    // Each Classic level up to 8 adds a kind or tips the mix; the seed adds the first basic.
    stage.spawnTiers = {
        Tier(1, {blocks.basic}),
        Tier(2, {blocks.bar}),
        Tier(3, {blocks.treasure}),
        Tier(4, {blocks.armoured}),
        Tier(5, {blocks.explosive}),
        Tier(6, {blocks.basic, blocks.bar}),
        Tier(7, {blocks.treasure, blocks.armoured}),
        Tier(8, {blocks.explosive, blocks.bar, blocks.armoured}),
    };
    // Survival levels pass every second, so its kinds arrive more slowly in level terms.
    stage.endlessSpawnTiers = {
        Tier(1, {blocks.basic}),    Tier(3, {blocks.bar}),        Tier(5, {blocks.treasure}),
        Tier(8, {blocks.armoured}), Tier(12, {blocks.explosive}),
    };

    for (const SchemeDesign& design : ColorSchemeDesigns()) stage.colorSchemes.push_back(ColorScheme{design.colors});

    // One Survival row across the field; entry 0 also carries each new row trigger.
    GameObject& row = scene.CreateObject("Survival Row");
    int index = 0;
    const float rowY = def.survivalRowY();
    for (float x : SurvivalColumns(def)) {
        GameObject& point = scene.CreateObject("Spawn Point " + std::to_string(index++), &row.transform());
        point.transform().SetPosition(Vector2{x, rowY});
        stage.endlessSpawnpoints.emplace_back(&point);
    }
    return stage;
}

}  // namespace game
