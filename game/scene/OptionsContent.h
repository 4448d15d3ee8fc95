#pragma once
/// The statistics and settings screens, the two main-menu controls that open them, and the
/// behaviours behind them: the keeper of the player's totals and the vibration.

#include "platform/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class HapticFeedback;
class MainMenu;
class SettingsMenu;
class StatsKeeper;
class StatsMenu;
class UiBuilder;

/// Vibration and motion tunables of the settings.
struct OptionsDef {
    /// Pulse of a ball coming off the puck: milliseconds and strength (0 to 1).
    int puckHitMilliseconds = 30;
    float puckHitStrength = 0.6f;
    /// Pulse of a block breaking.
    int blockBreakMilliseconds = 18;
    float blockBreakStrength = 0.35f;
    /// Shortest time from one pulse to the next, real seconds.
    float minimumPulseGap = 0.06f;
    /// Share of particles emitted with reduced motion, 0 to 1.
    float reducedParticleShare = 0.35f;
};

/// What the two screens are made of, for the menus, the app and the tests.
struct OptionsObjects {
    engine::Ref<StatsKeeper> statsKeeper;
    engine::Ref<StatsMenu> statsMenu;
    engine::Ref<SettingsMenu> settingsMenu;
    engine::Ref<HapticFeedback> haptics;
    engine::Ref<engine::Button> statsButton;     // main menu: opens the statistics
    engine::Ref<engine::Button> settingsButton;  // main menu: opens the settings
    engine::Ref<engine::Button> statsBackButton;
    engine::Ref<engine::Button> settingsBackButton;
};

/// Builds both screens over the menus, with their controls on `mainMenuScreen`. The HUD is
/// built already: the settings take its corner controls from it.
OptionsObjects BuildOptionScreens(UiBuilder& ui, MainMenu& menu, engine::GameObject& mainMenuScreen,
                                  const OptionsDef& def = {});

}  // namespace game
