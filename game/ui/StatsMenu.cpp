/*
 * Fills a table of totals, with a Classic and a Survival column, from the keeper's stats. Opening
 * the panel runs the refresh first, which asks for the text of each cell by row. The texts are a
 * snapshot: they stay as written until the next refresh.
 */
#include "game/ui/StatsMenu.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "game/flow/StatsKeeper.h"

namespace game {

void StatsMenu::ToggleStatsPanel(bool enable) {
    if (enable) Refresh();
    if (statsPanel) statsPanel->SetShown(enable);
}

void StatsMenu::Refresh() {
    if (!keeper) return;
    for (int row = 0; row < kRowCount; ++row) {
        const auto r = static_cast<Row>(row);
        // One index picks the same row in both columns; a cell with no text bound is skipped.
        if (Text* text = classicTexts[static_cast<size_t>(row)].get()) text->text = RowText(keeper->stats.classic, r);
        if (Text* text = survivalTexts[static_cast<size_t>(row)].get()) text->text = RowText(keeper->stats.survival, r);
    }
}

std::string StatsMenu::TimeText(double seconds) {
    // Part seconds are dropped, and zero, negative or NaN input gives "0:00". 11229 s splits into
    // 3, 7 and 9, shown as "3:07:09".
    const long long whole = seconds > 0.0 ? static_cast<long long>(std::floor(seconds)) : 0;
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    const long long rest = whole % 60;
    char buffer[64];
    if (hours > 0)
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", hours, minutes, rest);
    else
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", minutes, rest);
    return buffer;
}

std::string StatsMenu::RowText(const ModeStats& totals, Row row) {
    switch (row) {
        case kGames:
            return std::to_string(totals.gamesPlayed);
        case kTime:
            return TimeText(totals.secondsPlayed);
        case kBlocks:
            return std::to_string(totals.blocksBroken);
        case kBalls:
            return std::to_string(totals.ballsLost);
        case kLevel:
            // A highest level of 0 shows as a dash.
            return totals.highestLevel > 0 ? std::to_string(totals.highestLevel) : "-";
        case kPowerups:
            return std::to_string(totals.powerupsCaught);
        case kCuboids:
            return std::to_string(totals.cuboidsEarned);
        default:
            return "";
    }
}

}  // namespace game
