#include "app/web/PageHooks.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "app/KeepProgress.h"
#include "game/Names.h"
#include "game/balls/Ball.h"
#include "game/flow/GameManager.h"
#include "game/persistence/Replay.h"
#include "game/persistence/SaveManager.h"
#include "game/puck/Puck.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MatchWidth.h"
#include "platform/Engine.h"
#include "platform/ads/AdService.h"
#include "platform/core/CreationList.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace app {
namespace {

engine::Engine* gEngine = nullptr;
bool gWatching = false;    // the scene plays a best game back
std::string gReplayBytes;  // the last replay file handed to the page

// Screen pixels (y up) to the page's CSS pixels (y down), as a finger on the page gives them.
nlohmann::json ToPage(const engine::Engine& engine, engine::Vector2 screen) {
    engine::RenderSystem& render = const_cast<engine::Engine&>(engine).render();
    // A density of zero or less falls back to 1, which keeps the divisions below finite.
    const float density = render.pixelDensity() > 0.0f ? render.pixelDensity() : 1.0f;
    // Y is flipped before scaling, while both values are still in screen pixels: with height 1600
    // and density 2, screen (300, 1200) becomes page (150, 200).
    return {screen.x / density, (static_cast<float>(render.screenHeight()) - screen.y) / density};
}

// The centre of a shown, uncovered control, in page pixels; null when a tap can't reach it.
nlohmann::json ControlAt(engine::Engine& engine, const char* name) {
    const engine::GameObject* control = engine.scene().Find(name);
    if (!control) return nullptr;
    const engine::UiSystem& ui = engine.ui();
    if (!ui.InteractableOf(*control) || ui.AlphaOf(*control) < 0.5f) return nullptr;
    const engine::CanvasRect rect = ui.RectOf(*control);
    const engine::Vector2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    // Only the centre is tested, and the topmost hit must be this very control, so an overlay
    // lying across the centre makes the result null.
    if (ui.HitTest(centre) != control) return nullptr;
    return ToPage(engine, ui.CanvasToScreen(centre));
}

// Null means the text is missing or hidden, which keeps it distinct from a shown but empty string.
nlohmann::json TextOf(const engine::Ref<engine::Text>& text) {
    if (!text || !text->gameObject().activeInHierarchy()) return nullptr;
    return text->text;
}

std::string State() {
    nlohmann::json state = {{"running", gEngine != nullptr}};
    if (!gEngine) return state.dump();
    engine::Engine& engine = *gEngine;
    state["frames"] = engine.time.frameCount();
    state["screen"] = {engine.render().screenWidth(), engine.render().screenHeight()};
    // The controls a finger can tap now, by name, at their centres.
    nlohmann::json controls = nlohmann::json::object();
    for (const char* name : {"Play Button", "Play Again Button", "Mode Button", "Main Menu Button", "Pause Button",
                             "Tutorial Close", "Advert Button", "Menu Music Mute", "Settings Button", "Settings Back",
                             "Hand Switch", "Daily Button", "Watch Button", "Watch Best Button"})
        if (nlohmann::json at = ControlAt(engine, name); !at.is_null()) controls[name] = at;
    state["controls"] = controls;
    state["advertShowing"] = engine.ads().isShowing();
    state["watching"] = gWatching;
    // The score of each mode's kept best game, or null.
    nlohmann::json best = nlohmann::json::object();
    for (const bool classic : {true, false}) {
        const std::optional<std::string> kept = engine.prefs().GetString(game::BestReplayKey(classic));
        const game::ReplayRead read = kept ? game::ReplayFromStoreText(*kept) : game::ReplayRead{};
        best[classic ? "classic" : "survival"] = read.replay ? nlohmann::json(read.replay->score) : nullptr;
    }
    state["bestReplays"] = best;
    state["shareLine"] = nullptr;
    if (const engine::GameObject* line = engine.scene().Find("Daily Share Line"))
        if (const engine::Text* text = line->GetComponent<engine::Text>();
            text && line->activeInHierarchy() && !text->text.empty())
            state["shareLine"] = text->text;
    if (const game::GameManager* controller = game::GameManager::Instance) {
        state["gameEnded"] = controller->gameEnded;
        state["classicMode"] = controller->classicMode;
        state["score"] = controller->score;
        state["hud"] = controller->gameplayHud && controller->gameplayHud->gameObject().activeInHierarchy();
        state["paused"] = controller->gameplayHud && controller->gameplayHud->paused;
        state["highScoreText"] = TextOf(controller->highscore);
        state["modeText"] = TextOf(controller->gamemodeButtonText);
        nlohmann::json cuboids = nlohmann::json::array();
        for (const engine::Ref<engine::Text>& count : controller->cuboidCounts) cuboids.push_back(TextOf(count));
        state["cuboidTexts"] = cuboids;
    }
    // What the camera shows against the upright 9:16 field, both in world units.
    if (const engine::Camera* camera = engine.render().mainCamera()) {
        const float height = 2.0f * camera->orthographicSize;
        state["view"] = {height * camera->aspect(), height};
        if (const game::MatchWidth* fit = camera->gameObject().GetComponent<game::MatchWidth>())
            state["field"] = {fit->sceneWidth, fit->sceneWidth * 16.0f / 9.0f};
    }
    state["puck"] = nullptr;
    if (const game::Puck* puck = engine.scene().FindObjectOfType<game::Puck>(); puck && puck->inPlay()) {
        if (const engine::Camera* camera = engine.render().mainCamera()) {
            const engine::Vector3 screen = camera->WorldToScreenPoint(puck->transform().position());
            state["puck"] = ToPage(engine, {screen.x, screen.y});
        }
    }
    // The balls in play, where a finger would chase them.
    nlohmann::json balls = nlohmann::json::array();
    if (const engine::Camera* camera = engine.render().mainCamera()) {
        const engine::CreationList<engine::Component>& all = engine.scene().ComponentsOfType(typeid(game::Ball));
        for (size_t i = 0, n = all.slots(); i < n; ++i) {
            const auto* ball = static_cast<const game::Ball*>(all[i]);
            if (!ball || !ball->gameObject().activeInHierarchy()) continue;
            const engine::Vector3 screen = camera->WorldToScreenPoint(ball->transform().position());
            balls.push_back(ToPage(engine, {screen.x, screen.y}));
        }
    }
    state["balls"] = balls;
    if (const game::SaveManager* save = game::SaveManager::Instance) {
        const game::SaveState& r = save->state;
        state["record"] = {{"classicHighScore", r.classicHighScore},
                           {"endlessHighScore", r.endlessHighScore},
                           {"cuboids", r.cuboids},
                           {"ballsOwnedOne", r.ballsOwnedOne},
                           {"ballsOwnedTwo", r.ballsOwnedTwo},
                           {"currentBallIndex", r.currentBallIndex},
                           {"sfxMuted", r.sfxMuted},
                           {"musicMuted", r.musicMuted}};
    }
    state["storedSave"] = nullptr;
    const engine::PreferenceRead stored = game::SaveManager::StoredText(engine.prefs(), game::kSaveKey);
    if (stored.kind == engine::PreferenceRead::Kind::Text) state["storedSave"] = stored.text;
    // The keys of their own beside it, as stored.
    for (const auto& [field, key] :
         {std::pair{"storedStats", game::kStatsKey}, std::pair{"storedSettings", game::kSettingsKey}}) {
        const engine::PreferenceRead own = engine.prefs().Read(key);
        state[field] =
            own.kind == engine::PreferenceRead::Kind::Text ? nlohmann::json(own.text) : nlohmann::json(nullptr);
    }
    return state.dump();
}

}  // namespace

void ExposeToPage(engine::Engine* engine, bool watching) {
    gEngine = engine;
    gWatching = watching;
}

}  // namespace app

extern "C" {

/// The game's state as JSON text; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* puckbreak_page_state() {
    // Static so the characters outlive the return; a local string would hand the page a dangling
    // pointer.
    static std::string text;
    text = app::State();
    return text.c_str();
}

/// The best game of a mode (1: Classic) as a replay file, the desktop's `--replay` form: its
/// bytes stay valid until the next call; `puckbreak_best_replay_length` gives their count
/// (0: none is kept, or the store's copy is damaged).
EMSCRIPTEN_KEEPALIVE const char* puckbreak_best_replay(int classic) {
    std::string& bytes = app::gReplayBytes;
    bytes.clear();
    if (app::gEngine) {
        const std::optional<std::string> kept = app::gEngine->prefs().GetString(game::BestReplayKey(classic != 0));
        const game::ReplayRead read = kept ? game::ReplayFromStoreText(*kept) : game::ReplayRead{};
        if (read.replay) bytes = game::WriteReplay(*read.replay);
    }
    return bytes.data();
}

EMSCRIPTEN_KEEPALIVE int puckbreak_best_replay_length() { return static_cast<int>(app::gReplayBytes.size()); }

/// Ends the running game as losing its last ball does, so a test reaches the game-over
/// screen without playing a whole game out.
EMSCRIPTEN_KEEPALIVE int puckbreak_end_game() {
    game::GameManager* controller = game::GameManager::Instance;
    if (!controller || controller->gameEnded) return 0;
    controller->EndGame();
    return 1;
}

/// Stores what the player has now, as a run that ends does: the page calls it when it is
/// hidden or left, since the browser may close it from there without another frame.
EMSCRIPTEN_KEEPALIVE void puckbreak_keep_progress() {
    if (app::gEngine) app::KeepProgress(*app::gEngine);
}

/// The game loses its focus before the next frame, as when the page is hidden: a game in
/// play pauses. The page calls it while it covers the game (a phone held sideways).
EMSCRIPTEN_KEEPALIVE void puckbreak_lose_focus() {
    if (app::gEngine) app::gEngine->input().LoseFocus();
}
}
