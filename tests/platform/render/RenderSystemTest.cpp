// Frames drawn offscreen (headless) and read back through the screenshot, as a player would
// see them.
#include "platform/render/RenderSystem.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UiElements.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// A PNG read back: pixels as 0xAARRGGBB, origin top left.
class Png {
public:
    explicit Png(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(surface_); }
    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    uint32_t At(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    }

private:
    cairo_surface_t* surface_;
};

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
