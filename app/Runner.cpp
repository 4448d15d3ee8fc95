#include "app/Runner.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>

#include "app/Autoplay.h"
#include "app/GameWatcher.h"
#include "app/KeepProgress.h"
#include "game/Names.h"
#include "game/balls/Ball.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scene/MainScene.h"
#include "platform/Engine.h"
#include "platform/ads/LocalAdService.h"
#include "platform/core/CreationList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/input/PointerKind.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/FilePreferenceStore.h"

#ifdef __EMSCRIPTEN__
#include "app/web/PageHooks.h"
#include "platform/web/BrowserFrameLoop.h"
#include "platform/web/BrowserPreferenceStore.h"
#endif

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Ctrl-C, a kill or a hang-up ends a run between frames, so its record is stored and its
// summary still written.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) { stopSignal = 1; }

uint64_t FreshSeed() {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
}

void Fail(const std::string& line) { std::cerr << "puckbreak: " << line << "\n"; }

#ifndef __EMSCRIPTEN__
/// Whether a window could be shown: an X or Wayland display, or a video driver picked by
/// hand. Without any, SDL falls back to drawing offscreen, invisibly and for ever. (A browser
/// always has its page to draw on.)
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}
#endif

/// The controller's state and the balls in play after a frame, into `now` (whose storage is kept
/// from frame to frame).
void Snapshot(engine::Engine& engine, GameSnapshot& now) {
    std::vector<BallMotion> kept = std::move(now.balls);
    now = GameSnapshot{};
    now.balls = std::move(kept);
    now.balls.clear();
    const engine::CreationList<engine::Component>& balls = engine.scene().ComponentsOfType(typeid(game::Ball));
    for (size_t i = 0, n = balls.slots(); i < n; ++i) {
        const auto* ball = static_cast<const game::Ball*>(balls[i]);
        if (!ball || !ball->rb || !ball->gameObject().activeInHierarchy()) continue;
        now.balls.push_back({ball, ball->rb->velocity().x});
    }
    const game::GameManager* controller = game::GameManager::Instance;
    if (!controller) return;
    now.gameEnded = controller->gameEnded;
    now.classicMode = controller->classicMode;
    now.currentLevel = controller->currentLevel;
    now.score = controller->score;
    now.endCause = controller->endCause;
    now.ballsLostThisGame = controller->ballsLostThisGame;
    now.blocksBrokenThisGame = controller->blocksBrokenThisGame;
    now.puckHitsByModeThisGame = controller->puckHitsByModeThisGame;
}

}  // namespace

Runner::Runner(Options options) : options_(std::move(options)), seed_(options_.seed.value_or(FreshSeed())) {}

int Runner::Run() {
    const std::filesystem::path dataDir = engine::ResolveDataDir(options_.dataDir);
    if (options_.resetSave || options_.printSave) {
        // Printing alone only reads, so it works beside a running game.
        engine::StoreOpening opening;
        opening.readOnly = !options_.resetSave;
        std::unique_ptr<engine::PreferenceStore> prefs =
            engine::OpenPreferenceStore(dataDir, engine::FileOps::System(), opening);
        const auto* file = dynamic_cast<engine::FilePreferenceStore*>(prefs.get());
        return RunSaveTools(*prefs, file && file->writable());
    }
    std::unique_ptr<engine::PreferenceStore> prefs = engine::OpenPreferenceStore(dataDir);
#ifdef __EMSCRIPTEN__
    // In a page the files live over the browser's storage, written through at every store.
    prefs = std::make_unique<engine::BrowserPreferenceStore>(std::move(prefs));
#endif
    return RunGame(std::move(prefs));
}

int Runner::RunSaveTools(engine::PreferenceStore& prefs, bool writable) {
    if (options_.resetSave) {
        if (!writable) {
            Fail("the save was not reset: its data dir can't be written");
            return 1;
        }
        game::SaveManager::ResetStore(prefs, game::kSaveKey);
        if (!prefs.Flush()) {
            Fail("the save was not reset: the new record could not be stored");
            return 1;
        }
    }
    if (options_.printSave) {
        const engine::PreferenceRead stored = game::SaveManager::StoredText(prefs, game::kSaveKey);
        if (stored.kind == engine::PreferenceRead::Kind::Failed) {
            Fail("the saved record could not be read: " + stored.error);
            return 1;
        }
        if (stored.kind == engine::PreferenceRead::Kind::Missing) {
            Fail("there is no saved record yet");
            return 1;
        }
        std::cout << stored.text << std::flush;  // exactly as stored
    }
    return 0;
}

int Runner::RunGame(std::unique_ptr<engine::PreferenceStore> prefs) {
#ifndef __EMSCRIPTEN__
    if (!options_.headless && !HasDisplay()) {
        Fail("no display: use --headless to run without a window");
        return 1;
    }
#endif
    // 1. The engine, its store and its adverts, then the scene.
    // The content is declared first so that it outlives the engine: the scene's objects
    // refer to its templates and looks until the last of them is gone.
    std::unique_ptr<game::SceneContent> content;
    engine::EngineConfig config;
    config.headless = options_.headless;
    config.seed = seed_;
    if (options_.windowSize) {
        config.windowWidth = options_.windowSize->first;
        config.windowHeight = options_.windowSize->second;
        config.windowSizeGiven = true;
    }
    config.fullscreen = options_.fullscreen;
    config.touchFirst = engine::TouchIsPrimaryPointer();
    config.screenshotDir = engine::ResolveDataDir(options_.dataDir).string();  // F12 saves beside the record
    engine::Engine engine(config);
    // A headless run draws nothing unless it ends in a screenshot.
    if (options_.headless && !options_.screenshot) engine.render().SkipEffects();
    engine.SetPrefs(std::move(prefs));
    engine::LocalAdSettings ads;
    ads.noAds = options_.noAds;
    engine.SetAds(std::make_unique<engine::LocalAdService>(engine, ads));
    content = game::BuildMainScene(engine);
    ApplyGameChoices();

    // 2. The frames, until the run's time, its games or its window are done.
    std::optional<Autoplay> bot;
    if (options_.autoplay)
        bot.emplace(engine, options_.autoplayBeginner ? AutoplayStyle::Beginner : AutoplayStyle::Skilled, seed_);
    GameWatcher watcher;
    GameSnapshot seen;
    // Ctrl-C, a kill and the desktop logging out all end the run the same way.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);
    bool screenshotTaken = false;
    bool screenshotFailed = false;

    const Clock::time_point start = Clock::now();
    Clock::time_point lastFrame = start - std::chrono::microseconds(16667);
#ifdef __EMSCRIPTEN__
    // In a page the browser owns the loop: one real-time frame per animation frame, for as
    // long as the page is open (this never returns; the locals here stay in place).
    ExposeToPage(&engine);
    engine::RunBrowserFrames([&] {
        if (bot) bot->BeforeFrame();
        const Clock::time_point now = Clock::now();
        engine.Step(std::chrono::duration<float>(now - lastFrame).count());
        lastFrame = now;
        Snapshot(engine, seen);
        watcher.Observe(seen, engine.time.deltaTime());
        return true;
    });
#endif
    while (!engine.quitRequested && !stopSignal) {
        if (options_.seconds && ReachedSeconds(engine, *options_.seconds)) break;
        if (options_.games && watcher.finishedGames() >= *options_.games) break;

        if (bot) bot->BeforeFrame();
        if (options_.headless) {
            engine.Step();
        } else {
            const Clock::time_point now = Clock::now();
            engine.Step(std::chrono::duration<float>(now - lastFrame).count());
            lastFrame = now;
        }
        Snapshot(engine, seen);
        watcher.Observe(seen, engine.time.deltaTime());

        // At least one frame is drawn before a screenshot, even one asked for at 0 s.
        if (options_.screenshot && ReachedSeconds(engine, options_.screenshotAt)) {
            screenshotTaken = true;
            screenshotFailed = !engine.render().SaveScreenshot(*options_.screenshot);
            break;
        }
    }
    // However the run ends, what the player has is stored: cuboids caught so far stay, and a
    // game still running is not scored. The store's last writes finish before we go on.
    KeepProgress(engine);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    watcher.Finish();

    // 3. What the run did.
    int exitCode = 0;
    if (options_.screenshot && !screenshotTaken) {
        Fail("no screenshot: the run ended before " + options_.screenshotAt.Text() + " s of game time");
        exitCode = 1;
    } else if (screenshotFailed) {
        Fail("the screenshot could not be saved to " + *options_.screenshot);
        exitCode = 1;
    }
    if (options_.summary) {
        RunSummary summary;
        summary.seed = seed_;
        summary.frames = engine.time.frameCount();
        summary.gameSeconds = RunSeconds(engine);
        summary.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        summary.games = watcher.games();
        if (const int written = WriteSummary(summary); written != 0) exitCode = written;
    }
    return exitCode;
}

void Runner::ApplyGameChoices() const {
    game::GameManager* controller = game::GameManager::Instance;
    if (!controller) return;
    if (options_.classicMode && controller->classicMode != *options_.classicMode) controller->ToggleGamemode();
    if (options_.level) {
        // The starting-level switch cycles 1..8; at most eight presses reach any level.
        for (int press = 0; press < 8 && controller->selectedLevel != *options_.level; ++press)
            controller->ToggleLevelToStart();
    }
}

std::optional<uint32_t> Runner::HeadlessFramesPerSecond(const engine::Engine& engine) const {
    if (!options_.headless) return std::nullopt;
    const double perSecond = 1.0 / static_cast<double>(engine.config().headlessFrameTime);
    if (std::abs(perSecond - std::round(perSecond)) >= 1e-3) return std::nullopt;
    return static_cast<uint32_t>(std::round(perSecond));
}

double Runner::RunSeconds(const engine::Engine& engine) const {
    if (options_.headless) {
        // frames × 1/60 s, without the float rounding that summing each frame's length adds.
        const double frames = static_cast<double>(engine.time.frameCount());
        if (const std::optional<uint32_t> perSecond = HeadlessFramesPerSecond(engine)) return frames / *perSecond;
        return frames * static_cast<double>(engine.config().headlessFrameTime);
    }
    return engine.time.unscaledTimeAsDouble();
}

bool Runner::ReachedSeconds(const engine::Engine& engine, const GameSeconds& seconds) const {
    if (options_.headless) {
        // Headless frames are exact: S seconds are round(S × 60) frames, counted in decimal.
        const uint64_t frames = engine.time.frameCount();
        if (const std::optional<uint32_t> perSecond = HeadlessFramesPerSecond(engine))
            return frames >= seconds.Frames(*perSecond);
        const double wanted = seconds.Value() / static_cast<double>(engine.config().headlessFrameTime);
        return static_cast<double>(frames) >= std::round(wanted);
    }
    return RunSeconds(engine) >= seconds.Value();
}

int Runner::WriteSummary(const RunSummary& summary) const {
    const std::string text = summary.ToJson().dump(2) + "\n";
    if (*options_.summary == "-") {
        std::cout << text << std::flush;
        return std::cout ? 0 : 1;
    }
    std::ofstream out(*options_.summary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
        Fail("the run summary could not be written to " + *options_.summary);
        return 1;
    }
    return 0;
}

}  // namespace app
