#pragma once
/// The statistics screen: the player's totals, a column per mode, written afresh each time
/// the screen opens.

#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiElements.h"

namespace game {

using namespace engine;

class StatsKeeper;
struct ModeStats;

class StatsMenu : public Behaviour {
public:
    /// The totals a row shows, in the screen's order.
    enum Row { kGames, kTime, kBlocks, kBalls, kLevel, kPowerups, kCuboids, kRowCount };

    Ref<StatsKeeper> keeper;
    Ref<PanelGroup> statsPanel;
    std::array<Ref<Text>, kRowCount> classicTexts;
    std::array<Ref<Text>, kRowCount> survivalTexts;

    /// Shows (with the totals as they stand) or hides the screen.
    void ToggleStatsPanel(bool enable);
    void Refresh();

    /// "0:42", "12:05", "3:07:09": hours only once there are any.
    static std::string TimeText(double seconds);
    /// What the row shows of `totals`.
    static std::string RowText(const ModeStats& totals, Row row);
};

}  // namespace game
