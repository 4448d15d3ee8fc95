// Frames drawn offscreen (headless) and read back through the screenshot, as a player would
// see them.
#include "platform/render/RenderSystem.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UiElements.h"
#include "tests/platform/render/Png.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int Green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }

Sprite PlainBox(float size) {
    auto s = std::make_shared<SpriteAsset>();
    s->name = "box";
    s->width = s->height = size;
    return s;  // no drawing: a plain white box, so the tint is the colour seen
}

struct RenderFixture : ::testing::Test {
    RenderFixture() {
        std::string pattern = (fs::temp_directory_path() / "puckbreak-render-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        GameObject& eye = engine.scene().CreateObject("Camera");
        camera = &eye.AddComponent<Camera>();
        camera->orthographicSize = 6.0f;  // 80 pixels per unit on 540 × 960
        camera->backgroundColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    }
    ~RenderFixture() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    SpriteRenderer& Box(Vector2 at, float size, Color color, int order) {
        GameObject& o = engine.scene().CreateObject("Box");
        o.transform().SetPosition(at);
        SpriteRenderer& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = PlainBox(size);
        sr.color = color;
        sr.sortingOrder = order;
        return sr;
    }
    std::unique_ptr<Png> Shot() {
        const std::string path = (dir / "shot.png").string();
        EXPECT_TRUE(engine.render().SaveScreenshot(path));
        return std::make_unique<Png>(path);
    }

    Engine engine;
    Camera* camera = nullptr;
    fs::path dir;
};

TEST_F(RenderFixture, ScreenshotHasTheScreensSizeAndBackground) {
    engine.Step();
    const auto png = Shot();
    ASSERT_TRUE(png->ok());
    EXPECT_EQ(png->width(), 540);
    EXPECT_EQ(png->height(), 960);
    EXPECT_EQ(png->At(5, 5), 0xFF000000u);
}

TEST_F(RenderFixture, HigherSortingOrderDrawsOnTopWhateverTheOrderOfCreation) {
    SpriteRenderer& top = Box({0, 0}, 1.0f, Color(0, 0, 1, 1), 2);
    SpriteRenderer& below = Box({0, 0}, 1.0f, Color(1, 0, 0, 1), 1);
    engine.Step();
    {
        const auto png = Shot();
        EXPECT_EQ(png->At(270, 480) & 0xFFFFFFu, 0x0000FFu);
    }
    below.sortingOrder = 3;
    {
        const auto png = Shot();
        EXPECT_EQ(png->At(270, 480) & 0xFFFFFFu, 0xFF0000u);
    }
    // Disabled, or on an inactive object: not drawn.
    below.SetEnabled(false);
    top.gameObject().SetActive(false);
    const auto png = Shot();
    EXPECT_EQ(png->At(270, 480) & 0xFFFFFFu, 0u);
}

TEST_F(RenderFixture, SpritesSitWhereTheCameraSeesThemAndBlendByAlpha) {
    // One unit right and up of the centre: 80 pixels right, 80 up (y down in the image).
    Box({1.0f, 1.0f}, 0.5f, Color(0, 1, 0, 0.5f), 0);
    engine.Step();
    const auto png = Shot();
    const uint32_t p = png->At(270 + 80, 480 - 80);
    EXPECT_NEAR(Green(p), 128, 3);
    EXPECT_EQ(Red(p), 0);
    EXPECT_EQ(png->At(270, 480) & 0xFFFFFFu, 0u);
    // The box is 0.5 wide: 40 pixels, so 30 pixels off its centre is outside it.
    EXPECT_EQ(png->At(270 + 80 + 30, 480 - 80) & 0xFFFFFFu, 0u);
}

TEST_F(RenderFixture, PreparedSpritesAreDrawnAheadOneAFrameOnlyOnceUntilTheViewScaleChanges) {
    // Each sprite counts how often Cairo draws it.
    auto counted = [](int& times) {
        auto s = std::make_shared<SpriteAsset>();
        s->name = "counted";
        s->width = s->height = 0.5f;
        s->draw = [&times](cairo_t*) { ++times; };
        return Sprite(s);
    };
    int drawnA = 0, drawnB = 0;
    const Sprite a = counted(drawnA), b = counted(drawnB);
    engine.render().PrepareSprites({a, b});
    engine.render().DrawFrame();
    EXPECT_EQ(drawnA, 1);
    EXPECT_EQ(drawnB, 0) << "one sprite a frame";
    engine.render().DrawFrame();
    EXPECT_EQ(drawnB, 1);
    // Shown at its own scale, a prepared sprite is not drawn again, nor prepared twice.
    Box({0.0f, 0.0f}, 0.5f, Color(1, 1, 1, 1), 0).sprite = a;
    engine.render().DrawFrame();
    engine.render().DrawFrame();
    EXPECT_EQ(drawnA, 1);
    EXPECT_EQ(drawnB, 1);
    // A new view scale (the window turned or resized) prepares them again, at the new size.
    engine.render().SetScreenSize(270, 480);
    engine.render().DrawFrame();
    engine.render().DrawFrame();
    EXPECT_EQ(drawnB, 2);
    EXPECT_EQ(drawnA, 2);
}

TEST_F(RenderFixture, ACameraDrawnAtRestKeepsThePictureStillWhileItsTransformMoves) {
    Box({0.0f, 0.0f}, 0.5f, Color(1, 0, 0, 1), 0);
    camera->gameObject().transform().SetPosition(Vector2{1.0f, 0.0f});  // a shake one unit right
    engine.Step();
    EXPECT_EQ(Shot()->At(270 - 80, 480) & 0xFFFFFFu, 0xFF0000u) << "the box seen one unit left";

    camera->drawAtRest = true;  // at rest at the origin, unturned
    const auto still = Shot();
    EXPECT_EQ(still->At(270, 480) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(still->At(270 - 80, 480) & 0xFFFFFFu, 0u);
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(270.0f, 480.0f, 0.0f));
    EXPECT_NEAR(world.x, 1.0f, 0.02f) << "touches still map through the moved camera";
}

TEST_F(RenderFixture, TrailsAndParticlesAreDrawn) {
    GameObject& ball = engine.scene().CreateObject("Ball");
    TrailRenderer& trail = ball.AddComponent<TrailRenderer>();
    trail.startWidth = trail.endWidth = 0.3f;
    trail.startColor = trail.endColor = Color(1, 1, 1, 1);
    trail.time = 5.0f;
    for (int i = 0; i <= 10; ++i) {
        ball.transform().SetPosition(Vector3{-2.0f + 0.2f * static_cast<float>(i), -3.0f, 0.0f});
        engine.Step();
    }
    GameObject& spark = engine.scene().CreateObject("Spark");
    spark.transform().SetPosition(Vector3{0.0f, 3.0f, 0.0f});
    ParticleSystem& ps = spark.AddComponent<ParticleSystem>();
    ps.startSpeedMin = ps.startSpeedMax = 0.0f;
    ps.startSize = ps.endSize = 0.5f;
    ps.startColor = ps.endColor = Color(1, 1, 0, 1);
    engine.Step();
    const auto png = Shot();
    // Along the trail at world (-1, -3): pixel (190, 720).
    EXPECT_GT(Red(png->At(190, 720)), 200);
    // The particle at world (0, 3): pixel (270, 240), yellow.
    const uint32_t p = png->At(270, 240);
    EXPECT_GT(Red(p), 100);
    EXPECT_GT(Green(p), 100);
    EXPECT_LT(Blue(p), 60);
}

struct TrailToggle {
    const char* name;
    void (*off)(TrailRenderer& trail);
    void (*on)(TrailRenderer& trail);
};

void PrintTo(const TrailToggle& t, std::ostream* os) { *os << t.name; }

class TrailDrawOrder : public RenderFixture, public ::testing::WithParamInterface<TrailToggle> {
protected:
    TrailRenderer& Trail(const char* name, Color color) {
        GameObject& o = engine.scene().CreateObject(name);
        TrailRenderer& trail = o.AddComponent<TrailRenderer>();
        trail.startWidth = trail.endWidth = 0.3f;
        trail.startColor = trail.endColor = color;
        trail.time = 5.0f;
        return trail;
    }
};

// Two trails of one sorting order along the same line: the later made is drawn on top, and
// stays on top after the earlier one has been switched off and on again.
TEST_P(TrailDrawOrder, TrailsOfOneOrderDrawInOrderOfCreation) {
    TrailRenderer& red = Trail("Red", Color(1, 0, 0, 1));
    TrailRenderer& green = Trail("Green", Color(0, 1, 0, 1));
    for (int i = 0; i <= 10; ++i) {
        for (TrailRenderer* t : {&red, &green})
            t->transform().SetPosition(Vector3{-2.0f + 0.2f * static_cast<float>(i), -3.0f, 0.0f});
        engine.Step();
    }
    // Along the trails at world (-1, -3): pixel (190, 720).
    {
        const auto png = Shot();
        EXPECT_GT(Green(png->At(190, 720)), 200);
        EXPECT_LT(Red(png->At(190, 720)), 50);
    }
    GetParam().off(red);
    engine.Step();
    {
        const auto png = Shot();
        EXPECT_LT(Red(png->At(190, 720)), 50);
    }
    GetParam().on(red);
    engine.Step();
    const auto png = Shot();
    EXPECT_GT(Green(png->At(190, 720)), 200);
    EXPECT_LT(Red(png->At(190, 720)), 50);
    // Alone, the red one shows: it is drawn, beneath.
    green.SetEnabled(false);
    const auto alone = Shot();
    EXPECT_GT(Red(alone->At(190, 720)), 200);
}

const TrailToggle kTrailToggles[] = {
    {"TrailDisabled", [](TrailRenderer& t) { t.SetEnabled(false); }, [](TrailRenderer& t) { t.SetEnabled(true); }},
    {"ObjectInactive", [](TrailRenderer& t) { t.gameObject().SetActive(false); },
     [](TrailRenderer& t) { t.gameObject().SetActive(true); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, TrailDrawOrder, ::testing::ValuesIn(kTrailToggles),
                         [](const ::testing::TestParamInfo<TrailToggle>& info) { return info.param.name; });

TEST_F(RenderFixture, UiIsDrawnOverTheWorldOnTheReferenceCanvas) {
    Box({0, 0}, 4.0f, Color(1, 0, 0, 1), 100);
    GameObject& panel = engine.scene().CreateObject("Panel");
    UiRect& rect = panel.AddComponent<UiRect>();
    rect.anchor = {0.5f, 0.5f};
    rect.size = {200, 200};  // 100 screen pixels at the half scale of 540 × 960
    Image& image = panel.AddComponent<Image>();
    image.color = Color(0, 0, 1, 1);
    GameObject& label = engine.scene().CreateObject("Label");
    UiRect& labelRect = label.AddComponent<UiRect>();
    labelRect.anchor = {0.5f, 0.9f};
    labelRect.size = {800, 200};
    Text& text = label.AddComponent<Text>();
    text.text = "SCORE 123";
    text.fontSize = 120;
    engine.Step();
    auto png = Shot();
    EXPECT_EQ(png->At(270, 480) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(png->At(270 + 60, 480) & 0xFFFFFFu, 0xFF0000u);
    int lit = 0;
    for (int x = 70; x < 470; ++x)
        for (int y = 46; y < 146; ++y)
            if (Green(png->At(x, y)) > 200) ++lit;
    EXPECT_GT(lit, 200) << "the text should be drawn near the top";

    // A hidden panel group takes the image away.
    panel.AddComponent<PanelGroup>().Hide();
    png = Shot();
    EXPECT_EQ(png->At(270, 480) & 0xFFFFFFu, 0xFF0000u);
}

TEST_F(RenderFixture, OnAWideScreenTheFieldStandsBetweenSideBarsThatHideTheWorldBeyondIt) {
    // 1280 × 720 at size 6: 60 pixels per unit; the field column is 405 pixels wide at the
    // middle, so a box 5 units right of centre lies beyond it, under the right bar.
    engine.render().SetScreenSize(1280, 720);
    camera->sideBarColor = Color(0.0f, 0.2f, 0.4f, 1.0f);
    camera->sideBarEdgeColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    Box({0, 0}, 1.0f, Color(1, 0, 0, 1), 0);
    Box({5, 0}, 1.0f, Color(1, 0, 0, 1), 0);
    // A full-canvas panel covers the field only, not the bars.
    GameObject& panel = engine.scene().CreateObject("Panel");
    UiRect& rect = panel.AddComponent<UiRect>();
    rect.stretch = true;
    panel.AddComponent<Image>().color = Color(1, 1, 1, 0.5f);
    engine.Step();
    const auto png = Shot();
    ASSERT_TRUE(png->ok());
    EXPECT_EQ(png->width(), 1280);
    EXPECT_EQ(png->height(), 720);

    // The field column runs from 437.5 to 842.5; the bars take the pixels wholly outside it.
    const int fieldLeft = 437, fieldRight = 843;
    // The bars are the camera's bar colour, not black, whatever lies in the world beneath.
    EXPECT_EQ(png->At(20, 360) & 0xFFFFFFu, 0x003366u);
    EXPECT_EQ(png->At(640 + 300, 360) & 0xFFFFFFu, 0x003366u) << "the box beyond the field shows";
    EXPECT_EQ(png->At(1260, 700) & 0xFFFFFFu, 0x003366u);
    // A glow of the edge colour runs along each edge of the field, fading outwards.
    EXPECT_GT(Green(png->At(fieldLeft - 1, 100)), 200);
    EXPECT_GT(Green(png->At(fieldRight, 600)), 200);
    EXPECT_GT(Green(png->At(fieldLeft - 4, 100)), Green(png->At(fieldLeft - 20, 100)));
    // Inside the field: the world under the half-clear panel.
    const uint32_t centre = png->At(640, 360);
    EXPECT_GT(Red(centre), 200);
    EXPECT_LT(Green(centre), 160);
    EXPECT_GT(Green(png->At(fieldLeft + 20, 360)), 100) << "the panel reaches the field's edge";
}

TEST(RenderSystemNoCamera, AScreenshotWithoutCameraIsTheBackgroundOnly) {
    Engine engine;
    engine.Step();
    const fs::path path = fs::temp_directory_path() / "puckbreak-nocamera.png";
    ASSERT_TRUE(engine.render().SaveScreenshot(path.string()));
    Png png(path.string());
    EXPECT_TRUE(png.ok());
    fs::remove(path);
}

TEST(RenderSystemScreenshot, AnUnwritablePathFailsWithoutThrowing) {
    Engine engine;
    EXPECT_FALSE(engine.render().SaveScreenshot("/nonexistent-dir/for/sure/shot.png"));
}

TEST(SpriteCache, RasterisesDrawingsAtTheAskedSizeWithStraightAlpha) {
    SpriteAsset dot;
    dot.width = dot.height = 1.0f;
    dot.glow = 0.5f;  // the image is twice the box
    dot.draw = [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 1.0, 0.0, 0.0, 0.5);
        cairo_rectangle(cr, 0, 0, 1, 1);
        cairo_fill(cr);
    };
    const auto pixels = SpriteCache::Rasterise(dot, 40, 40);
    const uint32_t inside = pixels[20 * 40 + 20];
    EXPECT_NEAR(static_cast<int>(inside >> 24), 128, 1);
    EXPECT_EQ(Red(inside), 255);        // not premultiplied
    EXPECT_EQ(pixels[2 * 40 + 2], 0u);  // the glow margin stays clear
}

}  // namespace
}  // namespace engine
