#pragma once
/// The screens around the field: the main menu, the tutorial cards, the game-over panel, the
/// in-game HUD, the pause menu and the ball shop with a button per ball look.

#include <vector>

#include "game/flow/MenuLinks.h"
#include "game/scene/OptionsContent.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class PanelGroup;
}  // namespace engine

namespace game {

class BallSelectPanel;
class EffectBars;
class GameManager;
class PickupNotice;
class MenuKeys;
class SceneContent;

/// The ball shop's tunables.
struct ShopDef {
    /// Cuboids one purchase takes.
    int ballCost = 100;
    /// Seconds a timed close of the reveal waits; the player closes it sooner with Collect.
    float revealLength = 2.5f;
    /// Ball buttons per row of the grid; the rows follow from the number of ball looks.
    int columns = 8;
    /// Side of a grid cell, reference pixels.
    float cell = 126.0f;
    /// Side of a ball button within its cell, reference pixels: 40 px on a 360 px wide phone.
    float button = 120.0f;
    /// Radius of the trails' circle round the revealed ball, world units.
    float revealOrbitRadius = 1.85f;
    /// Height of that circle's centre in the field, world units.
    float revealHeight = 0.75f;
};

/// The in-game display's tunables.
struct HudDef {
    /// Height of the score and level strip along the bottom edge, reference pixels: the band
    /// under the puck's lowest reach.
    float stripHeight = 72.0f;
    /// Gap between the top edge and the balance and pause control, reference pixels: clear of
    /// the barrier.
    float underBarrier = 56.0f;
    /// Letter height of the strip's captions ("SCORE", "LEVEL") and of the balance, reference
    /// pixels: 12 px in an 800 x 600 window, where the canvas is drawn at 0.3125.
    float captionSize = 40.0f;
    /// Letter height of the strip's numbers, reference pixels.
    float numberSize = 48.0f;
    /// Side of the pause control's touch area, reference pixels (44 px on a 360 px wide phone),
    /// and of the disc drawn in it, which must fit beside the widest rows of blocks.
    float pauseTarget = 140.0f;
    float pauseDisc = 84.0f;
    /// Letter height of the name of what the puck caught, and the width of its box, reference
    /// pixels.
    float noticeSize = 64.0f;
    float noticeWidth = 640.0f;
    /// One timed effect's place in the row over the strip: its width and height, the bar's
    /// thickness, and the gap between places and round the row, reference pixels.
    float effectWidth = 230.0f;
    float effectHeight = 72.0f;
    float effectBar = 18.0f;
    float effectGap = 12.0f;
};

/// The tunables of the screens.
struct MenuDef {
    /// The ball shop's price, reveal and grid.
    ShopDef shop{};
    /// The in-game display's layout.
    HudDef hud{};
    /// The tutorial has a card for the keys and pads: not where fingers are the way to play.
    bool keysCard = true;
    /// The statistics and settings screens' vibration and motion.
    OptionsDef options{};
};

/// Every object of the menus the controller, the app and the tests refer to: the controller's
/// own links to them, and the rest.
struct MenuObjects : MenuLinks {
    engine::Ref<BallSelectPanel> ballSelectPanel;
    engine::Ref<MenuKeys> menuKeys;
    engine::Ref<PickupNotice> pickupNotice;  // the puck and its mode names come from the playfield
    engine::Ref<EffectBars> effectBars;      // so do the puck and its gun

    // The controls a player (or the autoplay bot) presses.
    engine::Ref<engine::Button> playButton;       // main menu: "Play"
    engine::Ref<engine::Button> playAgainButton;  // game-over panel
    engine::Ref<engine::Button> mainMenuButton;   // game-over panel: back to the menu
    engine::Ref<engine::Button> pauseButton;      // in-game HUD
    engine::Ref<engine::Button> resumeButton;     // pause menu
    engine::Ref<engine::Button> quitButton;       // pause menu
    engine::Ref<engine::Button> shopButton;       // main menu: opens the ball shop
    engine::Ref<engine::Button> advertButton;     // main menu: a rewarded advert
    engine::Ref<engine::Button> buyButton;        // ball shop: buys a random ball
    engine::Ref<engine::Button> collectButton;    // ball shop: collects the ball just bought
    engine::Ref<engine::Button> tutorialCloseButton;
    engine::Ref<engine::Button> shopBackButton;  // the shop's way back to the menu

    std::vector<engine::Ref<engine::Image>> ballImages;  // every image of the ball worn

    OptionsObjects options;  // the statistics and settings screens
};

/// Builds the menus into the content's scene, with the music, slow-motion and advert objects
/// behind them. Buttons reach the controller through its `Instance` when pressed.
MenuObjects BuildMenus(SceneContent& content, const MenuDef& def = {});

/// Hands the controller its links to the menus, all of them at once.
void WireMenus(const MenuObjects& menus, GameManager& controller);

}  // namespace game
