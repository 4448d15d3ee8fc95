#pragma once
/// The screens around the field: the main menu, the tutorial cards, the game-over panel, the
/// in-game HUD, the pause menu and the ball shop with its 64 ball buttons; and the objects
/// behind them: the layered music, slow motion, the advert player and the camera shaker.

#include <vector>

#include "game/flow/MenuLinks.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class PanelGroup;
}  // namespace engine

namespace game {

class BallSelectPanel;
class GameManager;
class MenuKeys;
class PlayerCamera;
class SceneContent;

/// Every object of the menus the controller, the app and the tests refer to: the controller's
/// own links to them, and the rest.
struct MenuObjects : MenuLinks {
    engine::Ref<BallSelectPanel> ballSelectPanel;
    engine::Ref<MenuKeys> menuKeys;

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
};

/// Puts the camera shaker (and its three shakes) on the scene's "Main Camera". Called right
/// after the camera is made, so that what is built next finds it.
PlayerCamera* AttachCameraShaker(SceneContent& content);

/// Builds the menus and the music, slow-motion and advert objects into the content's scene.
/// Buttons reach the controller through its `Instance` when pressed.
MenuObjects BuildMenus(SceneContent& content);

/// Hands the controller its links to the menus, all of them at once.
void WireMenus(const MenuObjects& menus, GameManager& controller);

}  // namespace game
