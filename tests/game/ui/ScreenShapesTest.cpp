// The real menus on screens of every shape, driven by touch: each screen shows whole inside
// the field, its labels are drawn on one line, and a finger on a control presses it (and on
// the field, steers the puck to where it is).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/flow/GameManager.h"
#include "game/puck/PuckDragInput.h"
#include "game/scene/MainScene.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/ads/LocalAdService.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/ui/MenuScene.h"

namespace game::testing {
namespace {

using namespace engine;

struct Shape {
    const char* name;
    int width, height;
};

LocalAdSettings ShortAdverts() {
    LocalAdSettings settings;
    settings.regularLength = 0.5f;
    settings.rewardedLength = 0.5f;
    return settings;
}

class ScreenShapes : public ::testing::TestWithParam<Shape>, public MenuScene {
protected:
    ScreenShapes() : MenuScene(WindowOfSize(GetParam().width, GetParam().height), ShortAdverts()) {}

    /// Everything shown lies inside the field, and every label whose box is less than three
    /// lines high (a caption, not a paragraph) is drawn on one line.
    void ExpectReadable(const char* screen) {
        SCOPED_TRACE(screen);
        const Vector2 canvas = engine.ui().canvasSize();
        int labels = 0;
        for (const UiSystem::Element& e : engine.ui().LayOut()) {
            if (e.alpha <= 0.0f || !(e.button || e.text)) continue;
            const std::string& name = e.object->name;
            EXPECT_GE(e.rect.x, -1.0f) << name;
            EXPECT_GE(e.rect.y, -1.0f) << name;
            EXPECT_LE(e.rect.x + e.rect.width, canvas.x + 1.0f) << name;
            EXPECT_LE(e.rect.y + e.rect.height, canvas.y + 1.0f) << name;
            if (!e.text || e.text->text.empty() || e.rect.height >= 3.0f * e.text->fontSize) continue;
            EXPECT_EQ(engine.ui().TextLineCount(*e.object), 1) << name << ": \"" << e.text->text << "\" wraps";
            ++labels;
        }
        EXPECT_GT(labels, 0) << "nothing was on screen";
    }
};

TEST_P(ScreenShapes, EveryScreenShowsWholeAndAnswersTheFinger) {
    ASSERT_NE(menu, nullptr);
    ExpectReadable("main menu");

    Tap("Tutorial Button");
    ASSERT_TRUE(Shown(menu->tutorialPanel));
    ExpectReadable("tutorial");
    Tap("Tutorial Close");
    EXPECT_FALSE(Shown(menu->tutorialPanel));

    Tap("Shop Button");
    ASSERT_TRUE(Shown(menu->ballSelectPanel));
    ExpectReadable("shop");
    Tap("Shop Back");
    ASSERT_TRUE(Shown(menu->mainMenuPanel));

    Tap("Play Button");
    ASSERT_FALSE(GameManager::Instance->gameEnded);
    engine.RunFor(1.0f);
    ExpectReadable("game");
    // A finger held where a spot of the field is drawn brings the puck to that spot.
    PuckDragInput* puck = engine.scene().FindObjectOfType<PuckDragInput>();
    const Camera* camera = engine.render().mainCamera();
    ASSERT_TRUE(puck && camera);
    const Vector2 spot{1.8f, puck->transform().position().y};
    const Vector3 seen = camera->WorldToScreenPoint(Vector3{spot.x, spot.y, 0.0f});
    engine.input().SetScriptedTouch(Vector2{seen.x, seen.y});
    engine.RunFor(1.0f);
    EXPECT_NEAR(puck->transform().position().x, spot.x, 0.1f);
    engine.input().SetScriptedTouch(std::nullopt);
    engine.Step();
    Tap("Pause Button");
    ASSERT_TRUE(hud->paused);
    ExpectReadable("pause menu");
    Tap("Quit Button");
    engine.RunFor(1.1f);
    ASSERT_TRUE(GameManager::Instance->gameEnded);
    ASSERT_TRUE(Shown(menu->gameOverPanel));
    ExpectReadable("game over");

    // The stand-in adverts come in turn: each of their cards reads on every shape.
    engine.RunFor(1.0f);
    for (int advert = 0; advert < 3; ++advert) {
        if (!ads->isShowing()) {
            Tap("Main Menu Button");
            Tap("Advert Button");
        }
        ASSERT_TRUE(ads->isShowing()) << "advert " << advert;
        ExpectReadable("advert");
        engine.RunFor(0.6f);
        ASSERT_FALSE(ads->isShowing());
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Shape{"Portrait540x960", 540, 960}, Shape{"Landscape1280x720", 1280, 720},
                                           Shape{"Square1280x1024", 1280, 1024}, Shape{"TallPhone412x915", 412, 915},
                                           Shape{"Window1100x600", 1100, 600}, Shape{"Wide2000x900", 2000, 900}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
