// A real window on the display the tests run on (a virtual one under scripts/test): the size it
// opens at and the way full screen comes and goes with F11.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PUCKBREAK_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PUCKBREAK_LEAK_CHECKER 1
#endif
#ifdef PUCKBREAK_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenFit.h"

namespace engine {
namespace {

bool HasDisplay() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

/// The display's libraries keep a few allocations of their own for good once a window opens
/// (some from modules they load and unload again, so no suppression can name them); the
/// leak checker looks away while this test's window lives. Headless tests check our own code.
struct DisplayLibrariesKeepTheirs {
#ifdef PUCKBREAK_LEAK_CHECKER
    DisplayLibrariesKeepTheirs() { __lsan_disable(); }
    ~DisplayLibrariesKeepTheirs() { __lsan_enable(); }
#endif
};

void PressF11() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&event);
}

TEST(Window, OpensWholeOnTheDisplayAndF11GoesFullScreenAndBack) {
    if (!HasDisplay()) GTEST_SKIP() << "no display to open a window on";
    [[maybe_unused]] const DisplayLibrariesKeepTheirs lookAway;
    EngineConfig config;
    config.headless = false;
    config.softwareRenderer = true;
    Engine engine(config);
    RenderSystem& render = engine.render();
    if (!render.hasWindow()) GTEST_SKIP() << "the display refused a window";
    engine.Step(1.0f / 60.0f);

    SDL_Rect usable, display;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    const int width = render.screenWidth(), height = render.screenHeight();
    const float density = render.pixelDensity();
    // The field's shape, and whole on the display with room for its frame.
    EXPECT_EQ(width * 16, height * 9);
    EXPECT_LE(static_cast<float>(height) / density, static_cast<float>(usable.h - 48));
    EXPECT_FALSE(render.fullscreen());

    PressF11();
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(render.fullscreen());
    EXPECT_EQ(static_cast<float>(render.screenWidth()) / density, static_cast<float>(display.w));
    EXPECT_EQ(static_cast<float>(render.screenHeight()) / density, static_cast<float>(display.h));
    EXPECT_EQ(ScreenFit::HasSideBars(render.screenWidth(), render.screenHeight()), display.w * 16 > display.h * 9);

    PressF11();
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(render.fullscreen());
    EXPECT_EQ(render.screenWidth(), width);
    EXPECT_EQ(render.screenHeight(), height);
}

}  // namespace
}  // namespace engine
