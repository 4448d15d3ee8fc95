#pragma once
/// What stages and rows are made of: the designed Classic layouts, the tiers that bring new
/// kinds of block as the level rises, the colour schemes, and the Survival row positions.

#include <string>
#include <vector>

#include "game/flow/ColorScheme.h"
#include "game/flow/GameManager.h"
#include "game/flow/NodeGroup.h"
#include "game/flow/SpawnTier.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game {

class SceneContent;
struct BlockTemplates;

/// Where the stages' nodes and the Survival row lie.
struct StageDef {
    /// Grid the layouts are drawn on, world units: wider than a block so that neighbours never
    /// touch, and narrow enough that eight columns fit well inside the walls.
    float nodeSpacing = 0.72f;
    /// Centre of the top row of every layout, world units; rows go down from here.
    float topRowY = 5.32f;
    /// Spawn points across the Survival row, one per grid column.
    int survivalColumns = 8;

    /// Height of the Survival row: one row spacing above the row trigger, so rows arrive evenly.
    constexpr float survivalRowY() const { return GameManager::kSurvivalRowTriggerY + nodeSpacing; }
};

/// One designed layout, drawn as rows of text from the top: '#' is a node, '.' an empty cell.
/// Rows have 7 columns (one centred on x = 0) or 8 (straddling it).
struct LayoutDesign {
    std::string name;
    std::vector<std::string> rows;
};

/// A named colour scheme, so a player who needs it can tell which one is safe.
struct SchemeDesign {
    std::string name;
    std::vector<engine::Color> colors;
    bool colourBlindSafe = false;
};

const std::vector<LayoutDesign>& ClassicLayoutDesigns();
const std::vector<SchemeDesign>& ColorSchemeDesigns();
/// Stand-ins for `usual`, one scheme for one and colour for colour (so the draws over them stay
/// the same), from a palette told apart with every common colour-vision deficiency: blue
/// against orange, and apart in lightness.
std::vector<ColorScheme> ColorSafeSchemes(const std::vector<ColorScheme>& usual);
/// World positions of a layout's nodes, top row first, left to right.
std::vector<engine::Vector2> NodePositions(const LayoutDesign& design, const StageDef& def = {});
/// x of the Survival spawn points, left to right.
std::vector<float> SurvivalColumns(const StageDef& def = {});

/// Everything the controller needs to build stages and rows.
struct StageObjects {
    std::vector<NodeGroup> nodeGroups;
    std::vector<SpawnTier> spawnTiers;         // Classic
    std::vector<SpawnTier> endlessSpawnTiers;  // Survival
    std::vector<ColorScheme> colorSchemes;
    std::vector<engine::Ref<engine::GameObject>> endlessSpawnpoints;
};

/// Makes the node and spawn point objects in the scene and the tiers over `blocks`.
StageObjects BuildStageContent(SceneContent& content, const BlockTemplates& blocks, const StageDef& def = {});

}  // namespace game
