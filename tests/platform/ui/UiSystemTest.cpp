/*
 * Drives the UI system through a real Engine and checks what comes back: clicks, hit tests,
 * rectangles, inherited alpha and interactability, and how much work was done. Button tests feed
 * scripted touches one frame at a time, so presses and releases go through the engine's own step.
 * Layout tests build small object trees and ask for rectangles directly, with no frame in between.
 * The cache tests change one long-lived scene again and again and compare the engine's UI system
 * with a newly built one, or count its tree rebuilds.
 */
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiElements.h"

namespace engine {
namespace {

/// A button in the middle of a 540 × 960 screen (canvas scale 0.5), pressed by script.
struct ButtonFixture : ::testing::Test {
    // Runs after the member initializers, so buttonObject already carries its Button when the
    // UiRect and Image are added. The panel has no UiRect, and the button keeps the default anchor
    // and position, which put it in the middle of the screen.
    ButtonFixture() {
        UiRect& rect = buttonObject.AddComponent<UiRect>();
        // At scale 0.5 the button covers x 170 to 370 and y 430 to 530 in screen pixels. The tests
        // rely on this: (300, 500) is on it and (20, 20) is not.
        rect.size = {400, 200};  // 200 × 100 screen pixels round (270, 480)
        buttonObject.AddComponent<Image>();
        button.onClick = [this] { ++clicks; };
    }
    // Sets the finger's position, or lifts it with nullopt, then runs one frame. A press and its
    // release therefore need two calls; two positions in a row are a move, not a second press.
    void Touch(std::optional<Vector2> at) {
        engine.input().SetScriptedTouch(at);
        engine.Step();
    }

    // Declaration order matters here: the engine must exist before the objects made in its scene,
    // and the panel before the button that is parented to it. The references point at objects the
    // scene owns.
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

// A click needs both ends of the touch on the button. The release carries no position of its own,
// so the last place the finger was seen decides.
TEST_F(ButtonFixture, NoClickWhenReleasedOffItOrWhenItWasNotPressedOnIt) {
    Touch(Vector2{270, 480});
    Touch(Vector2{20, 20});
    Touch(std::nullopt);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.pressed());

    // Down elsewhere, up on it.
    Touch(Vector2{20, 20});
    // The finger is already down when it reaches the button, so this is a move and starts no
    // press.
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
    // The button's own flag is true again, so only the group above it can stop this click.
    group.interactable = false;
    Touch(Vector2{270, 480});
    Touch(std::nullopt);
    EXPECT_EQ(clicks, 0);

    // Switched off while held: the release does not click.
    group.Show();
    Touch(Vector2{270, 480});
    // The flag changes between press and release, so the release has to look at the current state
    // and not the one at touch down.
    button.interactable = false;
    Touch(std::nullopt);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, HiddenPanelLetsTouchesThroughAndShownOneBlocks) {
    // A full-screen panel over the button.
    GameObject& cover = engine.scene().CreateObject("Cover");
    // The cover is a root made after the panel with the same sorting order, so it lies on top. Its
    // Image takes the touch although it has no Button.
    cover.AddComponent<UiRect>().stretch = true;
    cover.AddComponent<Image>();
    PanelGroup& coverGroup = cover.AddComponent<PanelGroup>();
    // (10, 10) is well off the button, so only the cover can make this true, and only hiding it
    // can make it false below.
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
    // The argument says whether the button can be used. The finger is still down here, so this
    // also shows that the disabled colour wins over the pressed one.
    EXPECT_EQ(button.StateColor(false), button.disabledColor);
}

TEST(UiCanvas, ScalesTheReferenceCanvasToCoverTheField) {
    struct Case {
        int w, h;
        float scale;
        Vector2 canvas;
    };
    // The scale is the smaller of width / 1080 and height / 1920. For 1920 × 1080 that is
    // min(1.78, 0.5625) = 0.5625; the field would be about 3413 units wide, but the canvas stays
    // at 1080.
    const Case cases[] = {
        {540, 960, 0.5f, {1080, 1920}},
        {1080, 2340, 1.0f, {1080, 2340}},     // taller phone: the canvas grows in height
        {1920, 1080, 0.5625f, {1080, 1920}},  // landscape: just the field, between side bars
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
    // At this size the scale is 1, so canvas units equal pixels and the expected values can be
    // worked out by hand.
    engine.render().SetScreenSize(1080, 2340);
    Scene& scene = engine.scene();
    // A bar along the top, 200 high, and a 100 × 100 button in its right end.
    GameObject& bar = scene.CreateObject("Top Bar");
    UiRect& barRect = bar.AddComponent<UiRect>();
    // The anchor is a point in the parent as a fraction of its size, the pivot a point in the
    // element itself, and y grows upwards. The bar's top middle sits at (540, 2340), so its lower
    // left corner is (540 - 540, 2340 - 200) = (0, 2140).
    barRect.anchor = {0.5f, 1.0f};
    barRect.pivot = {0.5f, 1.0f};
    barRect.size = {1080, 200};
    GameObject& pause = scene.CreateObject("Pause", &bar.transform());
    UiRect& pauseRect = pause.AddComponent<UiRect>();
    pauseRect.anchor = {1.0f, 0.5f};
    pauseRect.pivot = {1.0f, 0.5f};
    // Measured from the anchor, the right middle of the bar at (1080, 2240). The button's right
    // edge lands at 1060, so x = 1060 - 100 = 960 and y = 2240 - 50 = 2190.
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
    // The pivot stays at x = 1060 while the width doubles to 200, so the left edge moves to 860.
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
    // The leaf has no group of its own: 0.5 × 0.5 from the two above it. Interactability is
    // combined the same way, and one false on the path is enough; it never travels up to the
    // parent.
    EXPECT_FLOAT_EQ(engine.ui().AlphaOf(leaf), 0.25f);
    EXPECT_TRUE(engine.ui().InteractableOf(leaf));
    innerGroup.interactable = false;
    EXPECT_FALSE(engine.ui().InteractableOf(leaf));
    EXPECT_TRUE(engine.ui().InteractableOf(outer));
}

TEST_F(ButtonFixture, HeldAndMovingFingersLayNothingOut) {
    engine.Step();
    // Counts are compared with earlier readings, never with fixed numbers, so whatever the first
    // frame lays out does not matter.
    const uint64_t idle = engine.ui().layoutCount();
    engine.Step();
    EXPECT_EQ(engine.ui().layoutCount(), idle) << "no touch, nothing to lay out";

    Touch(Vector2{270, 480});
    const uint64_t down = engine.ui().layoutCount();
    EXPECT_GT(down, idle);
    // x runs from 280 to 284, inside the button, so the press holds and the release below still
    // clicks.
    for (int i = 0; i < 5; ++i) Touch(Vector2{280.0f + static_cast<float>(i), 480});
    EXPECT_EQ(engine.ui().layoutCount(), down) << "a held finger needs no hit test";
    // Lifting a finger that holds a button does need a layout, to find out whether it is still on
    // it.
    Touch(std::nullopt);
    EXPECT_GT(engine.ui().layoutCount(), down);
    EXPECT_EQ(clicks, 1);

    // A finger that pressed nothing comes up without a hit test either.
    Touch(Vector2{20, 20});
    // Read after the touch went down, so that only the release is measured.
    const uint64_t offButton = engine.ui().layoutCount();
    Touch(std::nullopt);
    EXPECT_EQ(engine.ui().layoutCount(), offButton);
}

/// The UI system keeps a copy of the UI trees between layouts; after any change to the scene
/// its answers must match a fresh UI system's, which has nothing cached.
class UiTreeCacheTest : public ::testing::Test {
protected:
    // Anchor and pivot are both the lower left corner, so `at` is simply the offset from the
    // parent's corner. The fixed 300 × 300 size makes nearby elements overlap, which lets hit
    // tests depend on drawing order.
    GameObject& AddElement(const std::string& name, Transform* parent, Vector2 at, int order = 0) {
        GameObject& object = engine.scene().CreateObject(name, parent);
        UiRect& rect = object.AddComponent<UiRect>();
        rect.anchor = {0.0f, 0.0f};
        rect.pivot = {0.0f, 0.0f};
        rect.position = at;
        rect.size = {300, 300};
        rect.sortingOrder = order;
        object.AddComponent<Image>();
        return object;
    }

    // Both systems read the same scene, so a difference means the kept trees are stale. A layout
    // rule that is wrong in both would not show here. `after` names the change in failure
    // messages.
    void ExpectMatchesFreshLayout(const std::string& after) {
        const std::vector<UiSystem::Element> cached = engine.ui().LayOut();
        UiSystem freshSystem(engine);
        const std::vector<UiSystem::Element> fresh = freshSystem.LayOut();
        // ASSERT leaves this function on a mismatch, since the loop indexes both lists by the same
        // i. The caller still goes on to its next step.
        ASSERT_EQ(cached.size(), fresh.size()) << after;
        for (size_t i = 0; i < fresh.size(); ++i) {
            SCOPED_TRACE(after + ", element " + std::to_string(i));
            EXPECT_EQ(cached[i].object, fresh[i].object);
            EXPECT_FLOAT_EQ(cached[i].rect.x, fresh[i].rect.x);
            EXPECT_FLOAT_EQ(cached[i].rect.y, fresh[i].rect.y);
            EXPECT_FLOAT_EQ(cached[i].rect.width, fresh[i].rect.width);
            EXPECT_FLOAT_EQ(cached[i].alpha, fresh[i].alpha);
            EXPECT_EQ(cached[i].interactable, fresh[i].interactable);
            EXPECT_EQ(cached[i].blocksRaycasts, fresh[i].blocksRaycasts);
            EXPECT_EQ(cached[i].image, fresh[i].image);
            EXPECT_EQ(cached[i].button, fresh[i].button);
        }
        // In the first layout (100, 100) lies in A alone, while (350, 350) lies where B and C
        // overlap, so the answer there depends on sorting.
        for (Vector2 p : {Vector2{100, 100}, Vector2{350, 350}, Vector2{700, 700}, Vector2{1000, 1800}})
            EXPECT_EQ(engine.ui().HitTest(p), freshSystem.HitTest(p)) << after;
    }

    Engine engine;
};

TEST_F(UiTreeCacheTest, EveryKindOfChangeShowsInTheNextLayout) {
    Scene& scene = engine.scene();
    GameObject& holder = scene.CreateObject("Holder");  // no UiRect: its panel group still counts
    GameObject& a = AddElement("A", &holder.transform(), {0, 0});
    GameObject& b = AddElement("B", &a.transform(), {200, 200});
    GameObject& c = AddElement("C", &a.transform(), {250, 250});
    GameObject& plain = scene.CreateObject("Plain", &a.transform());
    GameObject& d = AddElement("D", &plain.transform(), {600, 600});
    GameObject& later = AddElement("Later", nullptr, {650, 650});
    later.SetActive(false);
    // Also fills the cache, so the first change below meets trees that are already built.
    ExpectMatchesFreshLayout("first layout");

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up: each one starts from the scene the previous ones left, with the cache
    // filled by the comparison in between. Order matters, as b and holder are destroyed last
    // because earlier steps still use them.
    const std::vector<Step> steps = {
        {"a child sorted above its sibling", [&] { b.GetComponent<UiRect>()->sortingOrder = 5; }},
        {"a root sorted below the others", [&] { later.GetComponent<UiRect>()->sortingOrder = -1; }},
        {"an inactive root switched on", [&] { later.SetActive(true); }},
        {"a branch switched off", [&] { plain.SetActive(false); }},
        {"a branch switched on", [&] { plain.SetActive(true); }},
        {"an element moved and scaled",
         [&] {
             c.transform().SetLocalPosition({40, 10, 0});
             c.transform().SetLocalScale({2, 2});
         }},
        {"an element resized",
         [&] {
             d.GetComponent<UiRect>()->size = {50, 900};
         }},
        {"a UiRect switched off", [&] { a.GetComponent<UiRect>()->SetEnabled(false); }},
        {"a UiRect given to a plain object", [&] { plain.AddComponent<UiRect>().stretch = true; }},
        {"a root's holder moved under a faded panel",
         [&] {
             // Veil has no UiRect, so it is no element itself, yet its alpha and interactable flag
             // must reach the elements below holder.
             GameObject& veil = scene.CreateObject("Veil");
             PanelGroup& group = veil.AddComponent<PanelGroup>();
             group.alpha = 0.5f;
             group.interactable = false;
             holder.transform().SetParent(&veil.transform(), false);
         }},
        {"a panel group above a root", [&] { holder.AddComponent<PanelGroup>().Hide(); }},
        {"a button on an element", [&] { c.AddComponent<Button>(); }},
        {"an element moved to another parent", [&] { c.transform().SetParent(&later.transform(), false); }},
        {"a root moved under an element", [&] { later.transform().SetParent(&d.transform(), false); }},
        {"a new element",
         [&] {
             AddElement("New", &b.transform(), {900, 1700});
         }},
        {"an element removed",
         [&] {
             scene.Destroy(b);
             // A frame is run after Destroy, so the comparison sees the scene once the removal has
             // been carried out.
             engine.Step();
         }},
        {"a root removed",
         [&] {
             scene.Destroy(holder);
             engine.Step();
         }},
    };
    for (const Step& step : steps) {
        step.change();
        ExpectMatchesFreshLayout(step.what);
    }
}

TEST_F(UiTreeCacheTest, TreesAreRebuiltOnlyWhenTheirShapeChanges) {
    GameObject& a = AddElement("A", nullptr, {0, 0});
    GameObject& b = AddElement("B", &a.transform(), {10, 10});
    GameObject& c = AddElement("C", &a.transform(), {20, 20});
    (void)engine.ui().RectOf(a);
    // The RectOf call above forces the first build, which makes this the baseline.
    const uint64_t built = engine.ui().treeBuilds();

    // Moves, fades and switching on and off keep the trees.
    b.transform().SetLocalScale({1.5f, 1.5f});
    c.SetActive(false);
    c.SetActive(true);
    b.GetComponent<UiRect>()->size = {10, 10};
    // 10 × 1.5 = 15 proves that the kept tree still reads current sizes and scales.
    EXPECT_FLOAT_EQ(engine.ui().RectOf(b).width, 15.0f);
    EXPECT_EQ(engine.ui().treeBuilds(), built);

    // A new sorting order re-sorts them: C drew over B, now B draws over C.
    const CanvasRect under = engine.ui().RectOf(c);
    // C starts at (20, 20), so this is (21, 21). B now spans 10 to 25 and covers it too; with
    // equal sorting orders the later sibling, C, wins.
    const Vector2 overlap{under.x + 1.0f, under.y + 1.0f};
    EXPECT_EQ(engine.ui().HitTest(overlap), &c);
    b.GetComponent<UiRect>()->size = {300, 300};
    b.GetComponent<UiRect>()->sortingOrder = 1;
    EXPECT_EQ(engine.ui().HitTest(overlap), &b);
    // Resizing B and both hit tests cost no rebuild; the single extra one comes from the new
    // sorting order.
    EXPECT_EQ(engine.ui().treeBuilds(), built + 1);
}

}  // namespace
}  // namespace engine
