#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiElements.h"

namespace engine {
namespace {

/// A button in the middle of a 540 × 960 screen (canvas scale 0.5), pressed by script.
struct ButtonFixture : ::testing::Test {
    ButtonFixture() {
        UiRect& rect = buttonObject.AddComponent<UiRect>();
        rect.size = {400, 200};  // 200 × 100 screen pixels round (270, 480)
        buttonObject.AddComponent<Image>();
        button.onClick = [this] { ++clicks; };
    }
    void Touch(std::optional<Vector2> at) {
        engine.input().SetScriptedTouch(at);
        engine.Step();
    }

    Engine engine;
    GameObject& panel = engine.scene().CreateObject("Panel");
    PanelGroup& group = panel.AddComponent<PanelGroup>();
    GameObject& buttonObject = engine.scene().CreateObject("Button", &panel.transform());
    Button& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
};

TEST_F(ButtonFixture, ClicksWhenATouchGoesDownAndComesUpOnIt) {
    Touch(Vector2{270, 480});
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(clicks, 0);
    Touch(Vector2{300, 500});  // moving about on it
    Touch(std::nullopt);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.pressed());
}

TEST_F(ButtonFixture, NoClickWhenReleasedOffItOrWhenItWasNotPressedOnIt) {
    Touch(Vector2{270, 480});
    Touch(Vector2{20, 20});
    Touch(std::nullopt);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.pressed());

    // Down elsewhere, up on it.
    Touch(Vector2{20, 20});
    Touch(Vector2{270, 480});
    Touch(std::nullopt);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, NoClickWhenNotInteractable) {
    button.interactable = false;
    Touch(Vector2{270, 480});
    EXPECT_FALSE(button.pressed());
    Touch(std::nullopt);
    EXPECT_EQ(clicks, 0);

    // A panel group that is not interactable switches off the buttons in it.
    button.interactable = true;
    group.interactable = false;
    Touch(Vector2{270, 480});
    Touch(std::nullopt);
    EXPECT_EQ(clicks, 0);

    // Switched off while held: the release does not click.
    group.Show();
    Touch(Vector2{270, 480});
    button.interactable = false;
    Touch(std::nullopt);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, HiddenPanelLetsTouchesThroughAndShownOneBlocks) {
    // A full-screen panel over the button.
    GameObject& cover = engine.scene().CreateObject("Cover");
    cover.AddComponent<UiRect>().stretch = true;
    cover.AddComponent<Image>();
    PanelGroup& coverGroup = cover.AddComponent<PanelGroup>();
    EXPECT_TRUE(engine.ui().IsPointerOverUi({10, 10}));

    Touch(Vector2{270, 480});
    Touch(std::nullopt);
    EXPECT_EQ(clicks, 0);

    coverGroup.Hide();
    EXPECT_FALSE(engine.ui().IsPointerOverUi({10, 10}));
    Touch(Vector2{270, 480});
    Touch(std::nullopt);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, PressedAndDisabledLooksTintTheImage) {
    EXPECT_EQ(button.StateColor(true), button.normalColor);
    Touch(Vector2{270, 480});
    EXPECT_EQ(button.StateColor(true), button.pressedColor);
    EXPECT_EQ(button.StateColor(false), button.disabledColor);
}

TEST(UiCanvas, ScalesTheReferenceCanvasToCoverTheScreen) {
    struct Case {
        int w, h;
        float scale;
        Vector2 canvas;
    };
    const Case cases[] = {
        {540, 960, 0.5f, {1080, 1920}},
        {1080, 2340, 1.0f, {1080, 2340}},          // taller phone: the canvas grows in height
        {1920, 1080, 0.5625f, {3413.333f, 1920}},  // landscape: it grows in width
    };
    for (const Case& c : cases) {
        Engine engine;
        engine.render().SetScreenSize(c.w, c.h);
        EXPECT_NEAR(engine.ui().scale(), c.scale, 1e-5f);
        EXPECT_NEAR(engine.ui().canvasSize().x, c.canvas.x, 1e-2f);
        EXPECT_NEAR(engine.ui().canvasSize().y, c.canvas.y, 1e-2f);
    }
}

TEST(UiCanvas, AnchorsPivotsAndParentsPlaceElements) {
    Engine engine;
    engine.render().SetScreenSize(1080, 2340);
    Scene& scene = engine.scene();
    // A bar along the top, 200 high, and a 100 × 100 button in its right end.
    GameObject& bar = scene.CreateObject("Top Bar");
    UiRect& barRect = bar.AddComponent<UiRect>();
    barRect.anchor = {0.5f, 1.0f};
    barRect.pivot = {0.5f, 1.0f};
    barRect.size = {1080, 200};
    GameObject& pause = scene.CreateObject("Pause", &bar.transform());
    UiRect& pauseRect = pause.AddComponent<UiRect>();
    pauseRect.anchor = {1.0f, 0.5f};
    pauseRect.pivot = {1.0f, 0.5f};
    pauseRect.position = {-20, 0};
    pauseRect.size = {100, 100};

    const CanvasRect b = engine.ui().RectOf(bar);
    EXPECT_FLOAT_EQ(b.x, 0.0f);
    EXPECT_FLOAT_EQ(b.y, 2140.0f);
    const CanvasRect p = engine.ui().RectOf(pause);
    EXPECT_FLOAT_EQ(p.x, 960.0f);
    EXPECT_FLOAT_EQ(p.y, 2190.0f);
    EXPECT_FLOAT_EQ(p.width, 100.0f);

    // The object's scale scales it about its pivot (animations use this).
    pause.transform().SetLocalScale({2.0f, 2.0f});
    const CanvasRect big = engine.ui().RectOf(pause);
    EXPECT_FLOAT_EQ(big.x, 860.0f);
    EXPECT_FLOAT_EQ(big.width, 200.0f);
}

TEST(UiCanvas, PanelGroupsMultiplyDownTheTree) {
    Engine engine;
    GameObject& outer = engine.scene().CreateObject("Outer");
    outer.AddComponent<PanelGroup>().alpha = 0.5f;
    GameObject& inner = engine.scene().CreateObject("Inner", &outer.transform());
    PanelGroup& innerGroup = inner.AddComponent<PanelGroup>();
    innerGroup.alpha = 0.5f;
    GameObject& leaf = engine.scene().CreateObject("Leaf", &inner.transform());
    EXPECT_FLOAT_EQ(engine.ui().AlphaOf(leaf), 0.25f);
    EXPECT_TRUE(engine.ui().InteractableOf(leaf));
    innerGroup.interactable = false;
    EXPECT_FALSE(engine.ui().InteractableOf(leaf));
    EXPECT_TRUE(engine.ui().InteractableOf(outer));
}

}  // namespace
}  // namespace engine
