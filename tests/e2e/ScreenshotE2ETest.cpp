// The real program drawing the real game, read back from its screenshot: windowed under a
// virtual X display, and headless through the offscreen renderer.
#include <cairo.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/render/Png.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

/// What a screenshot shows, in a few numbers.
struct ShotSummary {
    bool ok = false;
    int width = 0, height = 0;
    size_t colours = 0;      // distinct colours (coarsely binned)
    double brightShare = 0;  // share of pixels clearly lit above the dark field
    double darkShare = 0;    // share of pixels of the dark field
};

ShotSummary Summarise(const fs::path& png) {
    ShotSummary s;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return s;
    }
    s.ok = true;
    s.width = cairo_image_surface_get_width(surface);
    s.height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::set<uint32_t> bins;
    size_t bright = 0, dark = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            bins.insert(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
            if (r + g + b > 300) ++bright;
            if (r + g + b < 90) ++dark;
        }
    cairo_surface_destroy(surface);
    const double total = static_cast<double>(s.width) * s.height;
    s.colours = bins.size();
    s.brightShare = bright / total;
    s.darkShare = dark / total;
    return s;
}

/// The mean brightness (0..255) of a rectangle of a picture.
double Mean(const engine::Png& png, double x0, double y0, double w, double h) {
    double sum = 0.0;
    int n = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y0 + h); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + w); ++x) {
            const uint32_t p = png.At(x, y);
            sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3.0;
            ++n;
        }
    return n ? sum / n : 0.0;
}

class ScreenshotE2E : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "puckbreak-e2e-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    int Run(const std::string& prefix, const std::vector<std::string>& args) const {
        std::string command =
            prefix + " " + Quoted(PUCKBREAK_BINARY) + " --data-dir " + Quoted((dir / "data").string());
        for (const std::string& a : args) command += " " + Quoted(a);
        command += " </dev/null >" + Quoted((dir / "out").string()) + " 2>" + Quoted((dir / "err").string());
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Err() const {
        std::ifstream in(dir / "err");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// The field is there: mostly the dark field, with bright shapes (blocks, walls, puck,
    /// HUD) of many colours on it.
    static void ExpectAFieldIsDrawn(const ShotSummary& s, int width = 540, int height = 960) {
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.width, width);
        EXPECT_EQ(s.height, height);
        EXPECT_GT(s.colours, 40u) << "one colour or nearly: nothing is drawn";
        EXPECT_GT(s.brightShare, 0.002) << "no bright shapes on the field";
        EXPECT_GT(s.darkShare, 0.3) << "the dark field is missing";
    }

    fs::path dir;
};

TEST_F(ScreenshotE2E, WindowedUnderAVirtualDisplayWithTheBotPlaying) {
    if (!OnPath("xvfb-run") || !OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    const fs::path shot = dir / "window.png";
    // The X and D-Bus libraries under SDL keep a few allocations until exit, which the leak
    // checker would report as ours; the headless run below checks our own code for leaks.
    const int code =
        Run("env -u WAYLAND_DISPLAY ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 30 xvfb-run -a -s "
            "'-screen 0 720x1280x24'",
            {"--autoplay", "--seed", "5", "--screenshot", shot.string(), "--screenshot-at", "2.5"});
    ASSERT_EQ(code, 0) << Err();
    // Untold, the window is the largest 9:16 size that the 720 × 1280 display shows whole.
    const ShotSummary summary = Summarise(shot);
    EXPECT_EQ(summary.width * 16, summary.height * 9);
    EXPECT_LE(summary.height, 1280 - 48);
    EXPECT_GE(summary.height, 960);
    ExpectAFieldIsDrawn(summary, summary.width, summary.height);
}

TEST_F(ScreenshotE2E, FullScreenOnALandscapeDisplayShowsTheWholeFieldBetweenBars) {
    if (!OnPath("xvfb-run") || !OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    const fs::path shot = dir / "full.png";
    const int code =
        Run("env -u WAYLAND_DISPLAY ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 30 xvfb-run -a -s "
            "'-screen 0 1280x1024x24'",
            {"--fullscreen", "--autoplay", "--seed", "5", "--screenshot", shot.string(), "--screenshot-at", "2.5"});
    ASSERT_EQ(code, 0) << Err();
    const engine::Png full(shot.string());
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.width(), 1280);
    EXPECT_EQ(full.height(), 1024);
    // 576 pixels of field in the middle, the bars either side of it plain and dark but not black.
    const uint32_t bar = full.At(40, 500) & 0xFFFFFFu;
    EXPECT_NE(bar, 0u);
    EXPECT_EQ(full.At(1240, 20) & 0xFFFFFFu, bar);
    EXPECT_LT(Mean(full, 0, 0, 300, 1024), 30.0);
    EXPECT_GT(Mean(full, 352, 0, 576, 1024), Mean(full, 0, 0, 300, 1024)) << "the field is missing";
}

TEST_F(ScreenshotE2E, AHeadlessLandscapeShotShowsTheSameFieldAsAPortraitOneWithSideBars) {
    const fs::path portrait = dir / "portrait.png", landscape = dir / "landscape.png";
    // A record stored first, so that neither run is a first launch (which opens the tutorial).
    ASSERT_EQ(Run("env -u DISPLAY -u WAYLAND_DISPLAY timeout 30", {"--reset-save"}), 0) << Err();
    for (const auto& [size, shot] : {std::pair{"540x960", portrait}, std::pair{"1280x720", landscape}}) {
        const int code = Run("env -u DISPLAY -u WAYLAND_DISPLAY timeout 30",
                             {"--headless", "--autoplay", "--seed", "5", "--window-size", size, "--screenshot",
                              shot.string(), "--screenshot-at", "2.5"});
        ASSERT_EQ(code, 0) << Err();
    }
    const engine::Png tall(portrait.string()), wide(landscape.string());
    ASSERT_TRUE(tall.ok() && wide.ok());
    ASSERT_EQ(wide.width(), 1280);
    ASSERT_EQ(wide.height(), 720);
    // The field is 405 × 720 in the middle of the wide shot; block by block it matches the
    // whole 540 × 960 shot.
    const double left = (1280.0 - 405.0) / 2.0 + 1.0;
    double worst = 0.0;
    for (int by = 0; by < 16; ++by)
        for (int bx = 0; bx < 9; ++bx) {
            const double a = Mean(tall, bx * 60.0, by * 60.0, 60.0, 60.0);
            const double b = Mean(wide, left + bx * 45.0, by * 45.0, 45.0, 45.0);
            worst = std::max(worst, std::abs(a - b));
        }
    EXPECT_LT(worst, 8.0) << "the landscape field is not the portrait one";
    // Beside it, the bars: one even shade, not black.
    const uint32_t bar = wide.At(10, 10) & 0xFFFFFFu;
    EXPECT_NE(bar, 0u);
    EXPECT_EQ(wide.At(300, 700) & 0xFFFFFFu, bar);
    EXPECT_EQ(wide.At(1000, 360) & 0xFFFFFFu, bar);
}

TEST_F(ScreenshotE2E, HeadlessDrawsTheSameFieldOffscreen) {
    const fs::path shot = dir / "headless.png";
    const int code =
        Run("env -u DISPLAY -u WAYLAND_DISPLAY timeout 30",
            {"--headless", "--autoplay", "--seed", "5", "--screenshot", shot.string(), "--screenshot-at", "2.5"});
    ASSERT_EQ(code, 0) << Err();
    ExpectAFieldIsDrawn(Summarise(shot));
}

}  // namespace
