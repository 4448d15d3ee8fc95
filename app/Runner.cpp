#include "app/Runner.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

#include "app/Autoplay.h"
#include "app/GameWatcher.h"
#include "app/KeepProgress.h"
#include "app/ReplayRecorder.h"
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
#include "platform/input/Input.h"
#include "platform/input/PointerKind.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/PreferenceStore.h"

#ifdef __EMSCRIPTEN__
#include "app/web/PageHooks.h"
#include "platform/web/BrowserFrameLoop.h"
#include "platform/web/BrowserPreferenceStore.h"
#endif

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// The share of the screen's height, along its top, where a tap switches a replay's speed.
constexpr float kSpeedStrip = 0.15f;

// Ctrl-C, a kill or a hang-up ends a run between frames, so its record is stored and its
// summary still written.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) { stopSignal = 1; }

uint64_t FreshSeed() {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
}

void Fail(const std::string& line) { std::cerr << "puckbreak: " << line << "\n"; }

/// Today in UTC, "YYYY-MM-DD": the day whose challenge a "Daily" press plays.
std::string TodayUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm day{};
    gmtime_r(&now, &day);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
    return text;
}

/// Steps through a replay's frames in order.
class PlaybackCursor {
public:
    explicit PlaybackCursor(const game::Replay& replay) : replay_(replay) {}
    /// The next frame, or null after the last.
    const game::ReplayRun* Next() {
        while (run_ < replay_.runs.size() && used_ >= replay_.runs[run_].repeat) {
            ++run_;
            used_ = 0;
        }
        if (run_ >= replay_.runs.size()) return nullptr;
        ++used_;
        return &replay_.runs[run_];
    }

private:
    const game::Replay& replay_;
    size_t run_ = 0;
    uint32_t used_ = 0;
};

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
    now.gameDay = controller->gameDay;
}

}  // namespace

Runner::Runner(Options options) : options_(std::move(options)), seed_(options_.seed.value_or(FreshSeed())) {}

int Runner::Run() {
    if (options_.replay) {
        // A replay plays on a store of its own, from the record it started with: watching it
        // changes nothing the player keeps.
        if (const int failed = ReadReplayFile(); failed != 0) return failed;
        auto prefs = std::make_unique<engine::MemoryPreferenceStore>();
        if (!replay_->saveText.empty()) prefs->SetString(game::kSaveKey, replay_->saveText);
        return RunGame(std::move(prefs));
    }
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
    return RunGame(OpenStore());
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

/// One scene's run: its engine and everything that watches, records or plays back its frames.
class Runner::Session {
public:
    Session(Runner& runner, std::unique_ptr<engine::PreferenceStore> prefs);
    ~Session();

    /// One frame; false once the session is done (the frame that says so may not have run).
    bool Frame();
    /// The frames of one animation frame of a page: one, or when watching at 2× or 4× as many
    /// as are shown as one, and at once those before the game that are not shown at all.
    bool BrowserFrame();
    /// Stores what the player has and says what the run did; returns the exit code.
    int Finish();

    engine::Engine& engine() { return *engine_; }

    /// Set when the player asked to watch a mode's best game (true for Classic).
    std::optional<bool> watch;

private:
    Runner& runner_;
    const Options& options_;
    // The content is declared first so that it outlives the engine: the scene's objects
    // refer to its templates and looks until the last of them is gone.
    std::unique_ptr<game::SceneContent> content_;
    std::unique_ptr<engine::Engine> engine_;
    std::optional<Autoplay> bot_;
    GameWatcher watcher_;
    GameSnapshot seen_;
    // Every game is recorded, so the best of each mode can keep its replay.
    std::optional<ReplayRecorder> recorder_;
    std::array<int, 2> bestScores_ = {-1, -1};  // of the replays kept, Survival then Classic
    std::optional<PlaybackCursor> playback_;
    uint64_t playedFrames_ = 0;
    int speed_ = 1;  // frames stepped for each one shown, when watching
#ifndef __EMSCRIPTEN__
    bool screenshotTaken_ = false;
    bool screenshotFailed_ = false;
#endif
    Clock::time_point start_;
    Clock::time_point lastFrame_;
};

std::unique_ptr<engine::PreferenceStore> Runner::OpenStore() const {
    std::unique_ptr<engine::PreferenceStore> prefs =
        engine::OpenPreferenceStore(engine::ResolveDataDir(options_.dataDir));
#ifdef __EMSCRIPTEN__
    // In a page the files live over the browser's storage, written through at every store.
    prefs = std::make_unique<engine::BrowserPreferenceStore>(std::move(prefs));
#endif
    return prefs;
}

int Runner::RunGame(std::unique_ptr<engine::PreferenceStore> prefs) {
#ifndef __EMSCRIPTEN__
    if (!options_.headless && !HasDisplay()) {
        Fail("no display: use --headless to run without a window");
        return 1;
    }
#endif
    auto session = std::make_unique<Session>(*this, std::move(prefs));
    int exitCode = 0;
#ifdef __EMSCRIPTEN__
    // In a page the browser owns the loop: one real-time frame per animation frame, for as
    // long as the page is open (this never returns; the locals here stay in place). A session
    // that ends, as one does for "Watch", gives way to the next within the same loop.
    ExposeToPage(&session->engine(), watching_);
    engine::RunBrowserFrames([&] {
        if (session->BrowserFrame()) return true;
        const int ended = session->Finish();
        if (!watching_) exitCode = ended;
        const std::optional<bool> watch = session->watch;
        ExposeToPage(nullptr, false);
        session.reset();
        session = NextSession(watch);
        if (!session) return false;
        ExposeToPage(&session->engine(), watching_);
        return true;
    });
#endif
    for (;;) {
        while (session->Frame()) {
        }
        const int ended = session->Finish();
        if (!watching_) exitCode = ended;
        const std::optional<bool> watch = session->watch;
        session.reset();
        session = NextSession(watch);
        if (!session) return exitCode;
    }
}

std::unique_ptr<Runner::Session> Runner::NextSession(std::optional<bool> watch) {
    if (watching_) {
        // The best game has been watched: play goes on in a fresh scene, from what was stored.
        watching_ = false;
        replay_.reset();
    } else if (watch) {
        // "Watch": the best game of that mode plays in a scene of its own, on a store of its
        // own, once the player's scene is stored and gone.
        std::unique_ptr<engine::PreferenceStore> store = OpenStore();
        const std::optional<std::string> text = store->GetString(game::BestReplayKey(*watch));
        store.reset();
        game::ReplayRead read = text ? game::ReplayFromStoreText(*text) : game::ReplayRead{};
        if (read.replay) {
            replay_ = std::move(read.replay);
            seed_ = replay_->seed;
            watching_ = true;
            auto memory = std::make_unique<engine::MemoryPreferenceStore>();
            if (!replay_->saveText.empty()) memory->SetString(game::kSaveKey, replay_->saveText);
            return std::make_unique<Session>(*this, std::move(memory));
        }
    } else {
        return nullptr;  // the run is over
    }
    if (stopSignal) return nullptr;
    seed_ = options_.seed.value_or(FreshSeed());
    return std::make_unique<Session>(*this, OpenStore());
}

Runner::Session::Session(Runner& runner, std::unique_ptr<engine::PreferenceStore> prefs)
    : runner_(runner), options_(runner.options_) {
    // Ctrl-C, a kill and the desktop logging out all end the run the same way, from before
    // the scene is built: its record may be stored in the meantime, and a signal then must
    // still end the run between frames, storing what the player has, not kill it.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);

    // 1. The engine, its store and its adverts, then the scene.
    const std::optional<game::Replay>& replay = runner_.replay_;
    engine::EngineConfig config;
    config.headless = options_.headless;
    config.seed = runner_.seed_;
    if (replay) {
        // The touches were made on this screen; the same pixels must land on the same places.
        config.windowWidth = replay->screenWidth;
        config.windowHeight = replay->screenHeight;
        config.windowSizeGiven = true;
    } else if (options_.windowSize) {
        config.windowWidth = options_.windowSize->first;
        config.windowHeight = options_.windowSize->second;
        config.windowSizeGiven = true;
    }
    config.fullscreen = options_.fullscreen;
    config.touchFirst = engine::TouchIsPrimaryPointer();
    config.screenshotDir = engine::ResolveDataDir(options_.dataDir).string();  // F12 saves beside the record
    engine_ = std::make_unique<engine::Engine>(config);
    engine::Engine& engine = *engine_;
    // What the scene starts from, for a replay of this run.
    const std::optional<std::string> startSave = prefs->GetString(game::kSaveKey);
    // A headless run draws nothing unless it ends in a screenshot.
    if (options_.headless && !options_.screenshot) engine.render().SkipEffects();
    engine.SetPrefs(std::move(prefs));
    engine::LocalAdSettings ads;
    ads.noAds = replay ? replay->noAds : options_.noAds;
    engine.SetAds(std::make_unique<engine::LocalAdService>(engine, ads));
    content_ = game::BuildMainScene(engine);
    runner_.ApplyGameChoices();

    // 2. What watches, records or plays back the frames.
    if (options_.autoplay)
        bot_.emplace(engine, options_.autoplayBeginner ? AutoplayStyle::Beginner : AutoplayStyle::Skilled,
                     runner_.seed_);
    if (!replay && game::GameManager::Instance) {
        for (const bool classic : {false, true}) {
            const std::optional<std::string> kept = engine.prefs().GetString(game::BestReplayKey(classic));
            const game::ReplayRead read = kept ? game::ReplayFromStoreText(*kept) : game::ReplayRead{};
            if (read.replay) bestScores_[classic ? 1 : 0] = read.replay->score;
        }
        const game::GameManager& controller = *game::GameManager::Instance;
        game::Replay begin;
        begin.seed = runner_.seed_;
        begin.menuClassicMode = controller.classicMode;
        begin.menuLevel = controller.selectedLevel;
        begin.screenWidth = engine.render().screenWidth();
        begin.screenHeight = engine.render().screenHeight();
        begin.noAds = options_.noAds;
        begin.today = controller.today;
        begin.dailyDay = controller.dailyDay;
        begin.saveText = startSave.value_or(std::string());
        recorder_.emplace(std::move(begin));
        engine.input().SetRecording(true);
    }
    if (replay) {
        playback_.emplace(*replay);
        engine.input().StartPlayback();
    }
    start_ = Clock::now();
    lastFrame_ = start_ - std::chrono::microseconds(16667);
}

Runner::Session::~Session() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

bool Runner::Session::Frame() {
    engine::Engine& engine = *engine_;
    const std::optional<game::Replay>& replay = runner_.replay_;
    if (engine.quitRequested || stopSignal) return false;
#ifndef __EMSCRIPTEN__
    // A page has no command line: it plays for as long as it is open.
    if (options_.seconds && runner_.ReachedSeconds(engine, *options_.seconds)) return false;
    if (options_.games && watcher_.finishedGames() >= *options_.games) return false;
#endif

    if (bot_) bot_->BeforeFrame();
    float frameSeconds = engine.config().headlessFrameTime;
    if (playback_) {
        if (engine.input().viewerInterrupted() && !runner_.SwitchSpeed(engine, speed_)) return false;
        const game::ReplayRun* next = playback_->Next();
        if (!next) return false;
        frameSeconds = next->seconds;
        engine.input().PlayFrame(next->input);
        // Watching shows the game itself: what came before it runs unseen, at once.
        const bool beforeGame = runner_.watching_ && playedFrames_ < replay->gameStartFrame;
        engine.drawFrames = !beforeGame && (playedFrames_ + 1) % static_cast<uint64_t>(speed_) == 0;
        ++playedFrames_;
    } else if (!options_.headless) {
        const Clock::time_point now = Clock::now();
        frameSeconds = std::chrono::duration<float>(now - lastFrame_).count();
        lastFrame_ = now;
    }
    engine.Step(frameSeconds);
    const bool wasRunning = watcher_.gameRunning();
    const int finishedBefore = watcher_.finishedGames();
    Snapshot(engine, seen_);
    watcher_.Observe(seen_, engine.time.deltaTime());
    if (recorder_) {
        const bool wasFull = recorder_->full();
        recorder_->AddFrame(frameSeconds, engine.input().recordedFrame());
        if (recorder_->full() && !wasFull && options_.recordReplay)
            Fail("the run grew too long to record whole: games from here on are not written to " +
                 *options_.recordReplay);
        if (!wasRunning && watcher_.gameRunning()) recorder_->GameBegan();
        if (watcher_.finishedGames() > finishedBefore && !recorder_->full()) {
            const GameRecord& ended = watcher_.games().back();
            const game::Replay& proof = *recorder_->GameEnded(ended, ended.daily);
            if (options_.recordReplay) runner_.WriteReplayFile(proof);
            // The best game of its mode keeps its replay, under a key of its own.
            int& best = bestScores_[proof.classicMode ? 1 : 0];
            if (proof.score > best) {
                best = proof.score;
                engine.prefs().SetString(game::BestReplayKey(proof.classicMode), game::ReplayToStoreText(proof));
            }
        }
    }
    if (game::GameManager* controller = game::GameManager::Instance; controller && controller->watchRequested) {
        controller->watchRequested = false;
        if (!playback_ && engine.prefs().HasKey(game::BestReplayKey(controller->watchClassic))) {
            watch = controller->watchClassic;
            return false;
        }
    }

#ifndef __EMSCRIPTEN__
    // At least one frame is drawn before a screenshot, even one asked for at 0 s.
    if (options_.screenshot && runner_.ReachedSeconds(engine, options_.screenshotAt)) {
        screenshotTaken_ = true;
        screenshotFailed_ = !engine.render().SaveScreenshot(*options_.screenshot);
        return false;
    }
#endif
    return true;
}

bool Runner::Session::BrowserFrame() {
    if (!playback_) return Frame();
    // Frames not shown cost no present, so they run on until one is shown, within a share of
    // the animation frame that keeps the page answering.
    const Clock::time_point began = Clock::now();
    for (;;) {
        if (!Frame()) return false;
        if (engine_->drawFrames || Clock::now() - began > std::chrono::milliseconds(12)) return true;
    }
}

int Runner::Session::Finish() {
    engine::Engine& engine = *engine_;
    // However the run ends, what the player has is stored: cuboids caught so far stay, and a
    // game still running is not scored. The store's last writes finish before we go on.
    KeepProgress(engine);
    watcher_.Finish();

    // 3. What the run did (a page has no command line to answer).
    int exitCode = 0;
#ifndef __EMSCRIPTEN__
    if (options_.screenshot && !screenshotTaken_) {
        Fail("no screenshot: the run ended before " + options_.screenshotAt.Text() + " s of game time");
        exitCode = 1;
    } else if (screenshotFailed_) {
        Fail("the screenshot could not be saved to " + *options_.screenshot);
        exitCode = 1;
    }
    if (options_.summary && !runner_.watching_) {
        RunSummary summary;
        summary.seed = runner_.seed_;
        summary.frames = engine.time.frameCount();
        summary.gameSeconds = runner_.RunSeconds(engine);
        summary.wallSeconds = std::chrono::duration<double>(Clock::now() - start_).count();
        summary.games = watcher_.games();
        if (const int written = runner_.WriteSummary(summary); written != 0) exitCode = written;
    }
#endif
    return exitCode;
}

bool Runner::SwitchSpeed(engine::Engine& engine, int& speed) const {
    // A tap along the top of the screen switches 1x, 2x, 4x; any other tap or key ends it.
    engine::Input& input = engine.input();
    const std::optional<engine::Vector2> tap = input.viewerTap();
    const float top = static_cast<float>(engine.render().screenHeight()) * (1.0f - kSpeedStrip);
    if (!tap || tap->y < top) return false;
    speed = speed >= 4 ? 1 : speed * 2;
    input.ClearViewerInterrupt();
    return true;
}

void Runner::ApplyGameChoices() const {
    game::GameManager* controller = game::GameManager::Instance;
    if (!controller) return;
    std::optional<bool> classicMode = options_.classicMode;
    std::optional<int> level = options_.level;
    controller->today = TodayUtc();
    if (options_.daily) {
        // Every game of the run is that day's challenge, a Classic game from level 1.
        controller->dailyDay = *options_.daily;
        classicMode = true;
        level = 1;
    }
    if (replay_) {
        classicMode = replay_->menuClassicMode;
        level = replay_->menuLevel;
        controller->today = replay_->today;
        controller->dailyDay = replay_->dailyDay;
    }
    if (classicMode && controller->classicMode != *classicMode) controller->ToggleGamemode();
    if (level) {
        // The starting-level switch cycles 1..8; at most eight presses reach any level.
        for (int press = 0; press < 8 && controller->selectedLevel != *level; ++press) controller->ToggleLevelToStart();
    }
}

int Runner::ReadReplayFile() {
    const std::string& path = *options_.replay;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        Fail("--replay " + path + ": that is a folder");
        return kUsageExitCode;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        Fail("--replay " + path + ": the file can't be read (" + std::strerror(errno) + ")");
        return kUsageExitCode;
    }
    game::ReplayRead read = game::ReadReplay(bytes.str());
    if (!read.replay) {
        Fail("--replay " + path + ": " + read.error);
        return kUsageExitCode;
    }
    replay_ = std::move(read.replay);
    seed_ = replay_->seed;
    return 0;
}

void Runner::WriteReplayFile(const game::Replay& replay) const {
    // Written aside and moved over the last one, so a run cut off mid-write keeps a whole file.
    const std::string& path = *options_.recordReplay;
    const std::string aside = path + ".part";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << game::WriteReplay(replay);
        out.flush();
        if (!out) {
            Fail("the replay could not be written to " + path);
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(aside, path, error);
    if (error) Fail("the replay could not be written to " + path + " (" + error.message() + ")");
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
