// The menus as the main scene builds them, pressed the way a finger presses them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scene/MainScene.h"
#include "game/ui/BallButton.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/ads/LocalAdService.h"
#include "platform/input/Input.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/ui/MenuScene.h"

namespace game::testing {
namespace {

using namespace engine;

class MenuScreensTest : public ::testing::Test, public MenuScene {
protected:
    std::string TextOf(const std::string& name) {
        GameObject* object = engine.scene().Find(name);
        return object && object->GetComponent<Text>() ? object->GetComponent<Text>()->text : "<none>";
    }
};

TEST_F(MenuScreensTest, TheGameStartsOnTheMainMenuWithEverythingElseHidden) {
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Shown(menu->mainMenuPanel));
    EXPECT_FALSE(Shown(menu->gameOverPanel));
    EXPECT_FALSE(Shown(menu->ballSelectPanel));
    EXPECT_FALSE(Shown(menu->tutorialPanel));
    EXPECT_FALSE(Shown(hud->playerHudPanelSet));
    EXPECT_FALSE(Shown(hud->pauseMenuPanelSet));
    EXPECT_EQ(TextOf("Mode Button Label"), "Classic");
    EXPECT_EQ(TextOf("Best Score"), "0");
    EXPECT_EQ(TextOf("Level Number"), "1");
    EXPECT_EQ(engine.scene().FindObjectsOfType<BallButton>().size(), 1u) << "only the starting ball is owned";
}

TEST_F(MenuScreensTest, PlayPauseQuitAndBackToTheMenuByTouch) {
    Tap("Play Button");
    ASSERT_FALSE(GameManager::Instance->gameEnded);
    EXPECT_FALSE(Shown(menu->mainMenuPanel));
    EXPECT_TRUE(Shown(hud->playerHudPanelSet));

    Tap("Pause Button");
    EXPECT_TRUE(hud->paused);
    EXPECT_TRUE(Shown(hud->pauseMenuPanelSet));
    Tap("Resume Button");
    EXPECT_FALSE(hud->paused);

    Tap("Pause Button");
    Tap("Quit Button");
    EXPECT_FALSE(hud->paused);
    engine.RunFor(1.1f);
    EXPECT_TRUE(GameManager::Instance->gameEnded);
    EXPECT_EQ(GameManager::Instance->endCause, "quit");
    EXPECT_TRUE(Shown(menu->gameOverPanel));
    EXPECT_FALSE(Shown(hud->playerHudPanelSet));

    // The regular advert covers the panel for its length; then the menu is reachable.
    engine.RunFor(1.0f);
    EXPECT_TRUE(ads->isShowing());
    engine.RunFor(ads->settings().regularLength);
    Tap("Main Menu Button");
    EXPECT_TRUE(Shown(menu->mainMenuPanel));
    EXPECT_FALSE(Shown(menu->gameOverPanel));
}

TEST_F(MenuScreensTest, TheSwitchesOnTheMenuAnswerTouches) {
    Tap("Mode Button");
    EXPECT_EQ(TextOf("Mode Button Label"), "Survival");
    EXPECT_FALSE(GameManager::Instance->classicMode);
    Tap("Level Button");
    EXPECT_EQ(TextOf("Level Number"), "2");
    Tap("Menu SFX Mute");
    EXPECT_TRUE(SaveManager::Instance->state.sfxMuted);

    Tap("Shop Button");
    EXPECT_TRUE(Shown(menu->ballSelectPanel));
    EXPECT_FALSE(Shown(menu->mainMenuPanel));
    Tap("Shop Back");
    EXPECT_TRUE(Shown(menu->mainMenuPanel));
    EXPECT_FALSE(Shown(menu->ballSelectPanel));

    Tap("Tutorial Button");
    EXPECT_TRUE(Shown(menu->tutorialPanel));
    for (int card = 0; card < 4; ++card) Tap("Tutorial Next");
    EXPECT_FALSE(Shown(menu->tutorialPanel)) << "the last card's Next closes the tutorial";
}

TEST_F(MenuScreensTest, TheAdvertButtonGrantsCuboidsOnceTheAdvertIsWatched) {
    const int before = SaveManager::Instance->state.cuboids;
    Tap("Advert Button");
    ASSERT_TRUE(ads->isShowing());
    Tap("Play Button");
    EXPECT_TRUE(GameManager::Instance->gameEnded) << "the advert covers the menu";
    engine.RunFor(ads->settings().rewardedLength);
    EXPECT_EQ(SaveManager::Instance->state.cuboids, before + 20);
    engine.RunFor(0.1f);
    EXPECT_EQ(TextOf("Menu Cuboids Text"), std::to_string(before + 20));
}

}  // namespace
}  // namespace game::testing
