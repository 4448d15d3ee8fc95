/*
 * Builds the menus from a MenuDef chosen by each test and checks that labels, prices and grid
 * layout follow that definition. Build must run first in a test: it fills the scene and steps one
 * frame, after which objects are looked up by name and their rectangles read from the UI system.
 */
#include "game/scene/MenuContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/audio_fx/AdPlayer.h"
#include "game/scene/Assets.h"
#include "game/scene/BallContent.h"
#include "game/scene/SceneContent.h"
#include "game/ui/BallSelectPanel.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"

namespace game {
namespace {

using namespace engine;

// The menus alone, built from a definition other than the game's, laid out by one frame.
class MenuContentTest : public ::testing::Test {
protected:
    // Assets are registered before BuildMenus, so the looks it asks for by name can be found, and
    // the objects are created between BeginBuild and EndBuild.
    void Build(const MenuDef& def) {
        content = std::make_unique<SceneContent>(engine);
        RegisterAssets(content->assets);
        engine.scene().BeginBuild();
        menus = BuildMenus(*content, def);
        engine.scene().EndBuild();
        engine.Step();
    }
    std::string TextOf(const std::string& name) {
        const GameObject* object = engine.scene().Find(name);
        return object && object->GetComponent<Text>() ? object->GetComponent<Text>()->text : "<none>";
    }

    // The content outlives the engine, as in the app.
    std::unique_ptr<SceneContent> content;
    Engine engine;
    MenuObjects menus;
};

TEST_F(MenuContentTest, TheBuyButtonAndTheAdvertButtonSayWhatTheirBehavioursChargeAndGrant) {
    Build({.shop = {.ballCost = 250}});
    ASSERT_TRUE(menus.ballSelectPanel && menus.adPlayer);
    EXPECT_EQ(menus.ballSelectPanel->ballCost, 250);
    EXPECT_EQ(TextOf("Buy Label"), "Buy a ball: " + std::to_string(menus.ballSelectPanel->ballCost));
    EXPECT_EQ(TextOf("Advert Button Label"), "Watch advert: +" + std::to_string(menus.adPlayer->cuboidsRewarded));
}

TEST_F(MenuContentTest, AGridWhoseRowsDoNotDivideTheLooksStillHoldsEveryBallButton) {
    // Twelve rows of five hold 60 buttons, so a row count rounded down would push buttons 60 to 63
    // out of the grid.
    Build({.shop = {.columns = 5}});  // 64 looks: twelve full rows and one of four
    const CanvasRect grid = engine.ui().RectOf(*engine.scene().Find("Ball Grid"));
    for (int i = 0; i < kBallLookCount; ++i) {
        const GameObject* button = engine.scene().Find("Ball Button " + std::to_string(i));
        ASSERT_NE(button, nullptr) << i;
        const CanvasRect rect = engine.ui().RectOf(*button);
        const Vector2 middle{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
        EXPECT_TRUE(grid.Contains(middle)) << "ball button " << i << " lies outside the grid";
    }
}

}  // namespace
}  // namespace game
