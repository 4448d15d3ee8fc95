/*
 * Builds two full-screen panels as scene objects and joins them to the main menu by button
 * callbacks. BuildOptionScreens runs first to last: it makes the stats keeper and the haptics,
 * then the two screens that point at them, then the two main-menu buttons that need the finished
 * screens. The small helpers lay out a title, a Back pill and rows of cards, and hand back the
 * Text or Button that the screen components keep. Opening a screen hides the main menu and Back
 * shows it again, so the two callbacks of a screen must stay mirror images. Callbacks outlive the
 * build, so they hold Refs by value and test them on each press.
 */
#include "game/scene/OptionsContent.h"

#include <functional>
#include <string>
#include <utility>

#include "game/Names.h"
#include "game/audio_fx/HapticFeedback.h"
#include "game/audio_fx/PlayerCamera.h"
#include "game/flow/StatsKeeper.h"
#include "game/scene/UiBuilder.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/StatsMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiElements.h"

namespace game {

using namespace engine;
using namespace menu_look;

namespace {

// Draw order: over the main menu and the game-over panel, under the shop and the tutorial.
constexpr int kStatsOrder = 44;
constexpr int kSettingsOrder = 46;

// Anchors are fractions of the parent, x from left to right and y from bottom to top. With y at 1
// an offset counts from the top edge, so going down the screen takes a negative y.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};

// Rows of both screens: where the first stands, how far apart, how wide and high their cards.
// Rows hang from the top, under the title, so a tall phone's extra height falls below them.
constexpr float kFirstRowY = -490.0f;
// The step must stay above the card height: 156 less 148 leaves a gap of 8 between neighbouring
// cards.
constexpr float kRowStep = 156.0f;
constexpr Vector2 kRowCard{980.0f, 148.0f};
constexpr float kRowFont = 50.0f;
/// Width of what a row shows on its right, reference pixels: room for "12:34:56".
constexpr float kValueWidth = 230.0f;

/// The HUD's corner controls, by the names the HUD gives them.
constexpr const char* kHudCornerNames[] = {"Pause Button", "HUD Balance"};

/// A screen's title and its Back control, placed as the shop places its own.
Button& TitleAndBack(UiBuilder& ui, GameObject& screen, const std::string& prefix, const std::string& title,
                     Color color, std::function<void()> back) {
    // Object names are built from the prefix, giving "Statistics Title" and "Statistics Back", so
    // two screens with different prefixes don't share names.
    ui.Label(screen, {.name = prefix + " Title",
                      .text = title,
                      .fontSize = 96.0f,
                      .anchor = kTop,
                      .position = {0.0f, -90.0f},
                      .size = {640.0f, 140.0f},
                      .color = color,
                      .bold = true});
    // The button goes back to the caller, which stores it in OptionsObjects. The callback is moved
    // into the pill, so it must not be used here afterwards.
    return ui.PillButton(screen, {.name = prefix + " Back",
                                  .text = "Back",
                                  .fontSize = 50.0f,
                                  .anchor = kTopLeft,
                                  .position = {145.0f, -90.0f},
                                  .size = {240.0f, 140.0f},
                                  .color = kGreyButton,
                                  .labelColor = kText,
                                  .onClick = std::move(back)});
}

/// A row's card with its caption on the left; what the row shows goes on the card.
GameObject& Row(UiBuilder& ui, GameObject& screen, const std::string& name, const std::string& caption, int index) {
    // Index 0 is the top row and each further one sits a step lower: row 2 is at -490 - 156 * 2 =
    // -802. The middle pivot makes that the card's centre, so it spans -728 to -876.
    GameObject& card = ui.Rect(screen, {.name = name + " Row",
                                        .anchor = kTop,
                                        .position = {0.0f, kFirstRowY - kRowStep * static_cast<float>(index)},
                                        .size = kRowCard,
                                        .pivot = kMiddle});
    // The card is only a backdrop, so it is kept from catching the pointer; the pills placed on it
    // do the pressing.
    ui.Fill(card, {.color = kCard, .cornerRadius = 28.0f}).raycastTarget = false;
    ui.Label(card, {.name = name + " Caption",
                    .text = caption,
                    .fontSize = kRowFont,
                    .anchor = {0.0f, 0.5f},
                    .position = {40.0f, 0.0f},
                    .size = {480.0f, kRowCard.y},
                    .color = kText,
                    .align = Text::Align::Left});
    return card;
}

// A number's text on the right of a card. The x offset counts from the card's right edge, so it is
// negative to move inward. The text starts as "0" and stands until someone writes to the returned
// Text.
Text& RowValue(UiBuilder& ui, GameObject& card, const std::string& name, float x, Color color) {
    return ui.Label(card, {.name = name,
                           .text = "0",
                           .fontSize = kRowFont,
                           .anchor = {1.0f, 0.5f},
                           .position = {x, 0.0f},
                           .size = {kValueWidth, kRowCard.y},
                           .color = color,
                           .bold = true});
}

// The Text that a pill carries, so its words can change later. The pointer is dereferenced
// unchecked, so the button must have a Text on itself or below it.
Text& LabelOf(Button& button) { return *button.gameObject().GetComponentInChildren<Text>(); }

// Builds the statistics screen and fills in a StatsMenu: its keeper, its panel and one text per
// mode and row. It must run before the main menu's Stats button is made, since that button copies
// out.statsMenu.
void BuildStatsScreen(UiBuilder& ui, MainMenu& menu, StatsKeeper& keeper, OptionsObjects& out) {
    GameObject& screen = ui.Screen({.name = "Statistics", .order = kStatsOrder});
    // Full opacity hides the main menu beneath, whatever alpha the backdrop colour has elsewhere.
    ui.Fill(screen, {.color = kBackdrop.WithAlpha(1.0f)});
    StatsMenu& stats = screen.AddComponent<StatsMenu>();
    stats.keeper = &keeper;
    stats.statsPanel = screen.GetComponent<PanelGroup>();
    out.statsMenu = &stats;

    Ref<StatsMenu> statsRef(&stats);
    Ref<MainMenu> menuRef(&menu);
    // Hides this screen, then brings the menu back, the reverse of what the Stats button does.
    out.statsBackButton = &TitleAndBack(ui, screen, "Statistics", "Statistics", kCyan, [statsRef, menuRef] {
        if (statsRef) statsRef->ToggleStatsPanel(false);
        if (menuRef) menuRef->ToggleMainMenuPanel(true);
    });

    // A column per mode, headed by its name.
    constexpr float kClassicX = -265.0f;
    // The columns are 240 apart and a value is 230 wide, which leaves 10 between them. Widening
    // kValueWidth past 240 would make the two overlap.
    constexpr float kSurvivalX = -25.0f;
    // One step above row 0, at -490 + 156 = -334. It has the size of a row's card but no fill, so
    // the same x offsets line the heads up with the numbers below.
    GameObject& heads = ui.Rect(screen, {.name = "Statistics Heads",
                                         .anchor = kTop,
                                         .position = {0.0f, kFirstRowY + kRowStep},
                                         .size = kRowCard,
                                         .pivot = kMiddle});
    // Both pairs deduce to the same type, a C string and a float, as the list needs. RowValue
    // writes "0" at the row font size, so the text and size are replaced in the loop.
    for (const auto& [head, x] : {std::pair{"Classic", kClassicX}, std::pair{"Survival", kSurvivalX}}) {
        Text& text = RowValue(ui, heads, std::string(head) + " Head", x, kMagenta);
        text.text = head;
        text.fontSize = 44.0f;
    }

    // The order here decides which row a caption labels, so it must match the order in which
    // StatsMenu numbers its rows. A caption too many fails to compile, but one too few leaves a
    // null pointer, from which no std::string may be made.
    static constexpr const char* kCaptions[StatsMenu::kRowCount] = {"Games played",  "Time played",   "Blocks broken",
                                                                    "Balls lost",    "Highest level", "Powerups caught",
                                                                    "Cuboids earned"};
    for (int row = 0; row < StatsMenu::kRowCount; ++row) {
        const std::string name = kCaptions[row];
        GameObject& card = Row(ui, screen, name, name, row);
        // The same index picks the caption, the card's place and the slot in both arrays. Row 2
        // gives the objects "Blocks broken Row", "Blocks broken Classic" and "Blocks broken
        // Survival", with the two texts in slot 2.
        stats.classicTexts[static_cast<size_t>(row)] = &RowValue(ui, card, name + " Classic", kClassicX, kText);
        stats.survivalTexts[static_cast<size_t>(row)] = &RowValue(ui, card, name + " Survival", kSurvivalX, kGold);
    }
    // Placed by the row count, so it moves down when a row is added: with seven rows, y is -490 -
    // 156 * 7 - 20 = -1602.
    ui.Label(screen, {.name = "Statistics Hint",
                      .text = "Every game counts, one cut short too",
                      .fontSize = 42.0f,
                      .anchor = kTop,
                      .position = {0.0f, kFirstRowY - kRowStep * static_cast<float>(StatsMenu::kRowCount) - 20.0f},
                      .size = {960.0f, 70.0f},
                      .color = kDim});
}

// Fills the screen that already carries the SettingsMenu, and gives that component its panel and
// the six texts it shows its values in. The component comes from the caller, which has set its
// other links by then.
void BuildSettingsScreen(UiBuilder& ui, MainMenu& menu, SettingsMenu& settings, OptionsObjects& out) {
    GameObject& screen = settings.gameObject();
    ui.Fill(screen, {.color = kBackdrop.WithAlpha(1.0f)});
    // Both the Back pill here and the main menu's Settings button show or hide the screen through
    // this pointer; if it is null, neither changes the screen.
    settings.settingsPanel = screen.GetComponent<PanelGroup>();

    Ref<SettingsMenu> self(&settings);
    Ref<MainMenu> menuRef(&menu);
    out.settingsBackButton = &TitleAndBack(ui, screen, "Settings", "Settings", kGold, [self, menuRef] {
        if (self && self->settingsPanel) self->settingsPanel->SetShown(false);
        if (menuRef) menuRef->ToggleMainMenuPanel(true);
    });

    // Volumes: a step down, the step, a step up.
    const auto volumeRow = [&](const std::string& name, const std::string& caption, int index,
                               void (SettingsMenu::*step)(int)) -> Text& {
        GameObject& card = Row(ui, screen, name, caption, index);
        // The first pass makes the Down pill at -320 that steps by -1, the second the Up pill at
        // -80 that steps by +1. They stand 240 apart and are 136 wide, so 104 is left between them
        // for the value.
        for (const int delta : {-1, 1}) {
            ui.PillButton(card, {.name = name + (delta < 0 ? " Down" : " Up"),
                                 .text = delta < 0 ? "-" : "+",
                                 .fontSize = 64.0f,
                                 .anchor = {1.0f, 0.5f},
                                 .position = {delta < 0 ? -320.0f : -80.0f, 0.0f},
                                 .size = {136.0f, 136.0f},
                                 .color = kCyan,
                                 .onClick = [self, step, delta] {
                                     // The method to call is a parameter, so one lambda serves
                                     // both volumes. self, step and delta are copied in because
                                     // the row's own locals are gone when the pill is pressed.
                                     if (self) (self.get()->*step)(delta);
                                 }});
        }
        return RowValue(ui, card, name + " Value", -100.0f, kText);
    };
    // Row indices are given by hand, 0 to 5 over both kinds of row; a repeated one would put two
    // cards in the same place.
    settings.musicVolumeText = &volumeRow("Music Volume", "Music volume", 0, &SettingsMenu::StepMusicVolume);
    settings.sfxVolumeText = &volumeRow("Effects Volume", "Effects volume", 1, &SettingsMenu::StepSfxVolume);

    // Switches: the pill names what is set now.
    const auto switchRow = [&](const std::string& name, const std::string& caption, int index,
                               void (SettingsMenu::*toggle)()) -> Text& {
        GameObject& card = Row(ui, screen, name, caption, index);
        Button& button = ui.PillButton(card, {.name = name + " Switch",
                                              .text = "Off",
                                              .fontSize = 54.0f,
                                              .anchor = {1.0f, 0.5f},
                                              .position = {-170.0f, 0.0f},
                                              .size = {260.0f, 136.0f},
                                              .color = kMagenta,
                                              .onClick = [self, toggle] {
                                                  if (self) (self.get()->*toggle)();
                                              }});
        // The returned Text is the pill's own label, not a separate value beside it, so writing to
        // it changes what the pill says. It reads "Off" until then.
        return LabelOf(button);
    };
    settings.vibrationText = &switchRow("Vibration", "Vibration", 2, &SettingsMenu::ToggleVibration);
    settings.paletteText = &switchRow("Palette", "Colour-safe blocks", 3, &SettingsMenu::ToggleColorSafePalette);
    settings.motionText = &switchRow("Motion", "Reduced motion", 4, &SettingsMenu::ToggleReducedMotion);
    settings.handText = &switchRow("Hand", "HUD controls for", 5, &SettingsMenu::ToggleLeftHandedHud);
    // The 6 is the number of rows above and is not derived from them: -490 - 156 * 6 - 20 = -1446.
    // A seventh row would be centred at -1426, so this must grow with the rows.
    ui.Label(screen, {.name = "Settings Hint",
                      .text = "The mute switches silence a sound whatever its volume",
                      .fontSize = 40.0f,
                      .anchor = kTop,
                      .position = {0.0f, kFirstRowY - kRowStep * 6.0f - 20.0f},
                      .size = {980.0f, 70.0f},
                      .color = kDim});
}

}  // namespace

// Call it once the HUD and the main camera are in the scene, because both are looked up by name
// here and a missing one is passed over silently. The values in def are copied into the
// components, so changing it later has no effect.
OptionsObjects BuildOptionScreens(UiBuilder& ui, MainMenu& menu, GameObject& mainMenuScreen, const OptionsDef& def) {
    Scene& scene = ui.scene();
    OptionsObjects out;

    // 1. The behaviours behind the screens: the totals and the vibration hear the controller.
    StatsKeeper& keeper = scene.CreateObject("Player Stats").AddComponent<StatsKeeper>();
    out.statsKeeper = &keeper;
    HapticFeedback& haptics = scene.CreateObject("Haptics").AddComponent<HapticFeedback>();
    haptics.puckHitMilliseconds = def.puckHitMilliseconds;
    haptics.puckHitStrength = def.puckHitStrength;
    haptics.blockBreakMilliseconds = def.blockBreakMilliseconds;
    haptics.blockBreakStrength = def.blockBreakStrength;
    haptics.minimumGap = def.minimumPulseGap;
    out.haptics = &haptics;

    // 2. The screens.
    BuildStatsScreen(ui, menu, keeper, out);
    // The component is added and linked here before its rows are built, as BuildSettingsScreen
    // finds the screen through it.
    GameObject& settingsScreen = ui.Screen({.name = "Settings", .order = kSettingsOrder});
    SettingsMenu& settings = settingsScreen.AddComponent<SettingsMenu>();
    settings.haptics = &haptics;
    settings.reducedParticleShare = def.reducedParticleShare;
    // Without a camera of that name the playerCamera link is left as it was, and the rest of the
    // screen is still built.
    if (GameObject* camera = scene.Find(objects::kMainCamera))
        settings.playerCamera = camera->GetComponent<PlayerCamera>();
    // A control is added only if its object exists and has a UiRect, so the list may hold two
    // entries, one or none. CornerOf is given the rect as it stands at this moment, so the HUD
    // must have placed its controls already.
    for (const char* name : kHudCornerNames)
        if (GameObject* control = scene.Find(name))
            if (UiRect* rect = control->GetComponent<UiRect>())
                settings.hudCornerControls.push_back(SettingsMenu::CornerOf(*rect));
    out.settingsMenu = &settings;
    BuildSettingsScreen(ui, menu, settings, out);

    // 3. Their controls on the main menu, in its top corners.
    Ref<MainMenu> menuRef(&menu);
    Ref<StatsMenu> statsRef = out.statsMenu;
    Ref<SettingsMenu> settingsRef(&settings);
    // The x offset is half the pill's width plus 30: 240 / 2 + 30 = 150 here, and 280 / 2 + 30 =
    // 170, negated from the right edge, for Settings. Change a width and its offset together.
    out.statsButton = &ui.PillButton(mainMenuScreen, {.name = "Stats Button",
                                                      .text = "Stats",
                                                      .fontSize = 46.0f,
                                                      .anchor = kTopLeft,
                                                      .position = {150.0f, -80.0f},
                                                      .size = {240.0f, 140.0f},
                                                      .color = kGreyButton,
                                                      .labelColor = kText,
                                                      .onClick = [menuRef, statsRef] {
                                                          if (menuRef) menuRef->ToggleMainMenuPanel(false);
                                                          if (statsRef) statsRef->ToggleStatsPanel(true);
                                                      }});
    out.settingsButton = &ui.PillButton(mainMenuScreen, {.name = "Settings Button",
                                                         .text = "Settings",
                                                         .fontSize = 46.0f,
                                                         .anchor = kTopRight,
                                                         .position = {-170.0f, -80.0f},
                                                         .size = {280.0f, 140.0f},
                                                         .color = kGreyButton,
                                                         .labelColor = kText,
                                                         .onClick = [menuRef, settingsRef] {
                                                             if (menuRef) menuRef->ToggleMainMenuPanel(false);
                                                             // Settings are shown through the panel itself, where
                                                             // statistics go through ToggleStatsPanel, so the
                                                             // panel link needs its own test besides the Ref.
                                                             if (settingsRef && settingsRef->settingsPanel)
                                                                 settingsRef->settingsPanel->SetShown(true);
                                                         }});
    return out;
}

}  // namespace game
