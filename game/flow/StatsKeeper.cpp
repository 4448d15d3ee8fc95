#include "game/flow/StatsKeeper.h"

#include <algorithm>

#include "game/Names.h"
#include "game/flow/GameManager.h"
#include "game/persistence/OwnKeyText.h"
#include "platform/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

void StatsKeeper::Awake() {
    OwnKeyLoad<PlayerStats> loaded = LoadOwnKey<PlayerStats>(
        engine().prefs(), kStatsKey,
        [](const std::string& text, std::string* why) { return PlayerStats::FromText(text, why); });
    stats = loaded.record;
    stored_ = loaded.record;
    storable_ = loaded.storable;
    if (GameManager* controller = GameManager::Instance) controller->events.Listen(*this);
}

void StatsKeeper::Update() {
    if (!inGame_) return;
    // Real time, as the player lived it: slow motion counts as it passes, a pause not at all.
    const bool paused = time().timeScale <= 0.0f;
    if (!paused) stats.Of(classicGame_).secondsPlayed += time().unscaledDeltaTime();
    NoteLevel();
    // A pause may be the last the run sees of this game (a page hidden and then closed), so
    // what it counted so far is stored then.
    if (paused && !wasPaused_) Store();
    wasPaused_ = paused;
}

void StatsKeeper::Store() {
    // Nothing new is nothing to write: a run that played no game leaves the key as it was.
    if (!storable_ || stats == stored_) return;
    if (engine().prefs().SetString(kStatsKey, stats.ToText())) stored_ = stats;
}

void StatsKeeper::OnGameEvent(GameEvent event) {
    if (event == GameEvent::GameStarted) {
        const GameManager* controller = GameManager::Instance;
        if (!counting || !controller) return;
        inGame_ = true;
        wasPaused_ = false;
        classicGame_ = controller->classicMode;
        stats.Of(classicGame_).gamesPlayed += 1;
        NoteLevel();
        return;
    }
    if (!inGame_) return;
    ModeStats& totals = stats.Of(classicGame_);
    switch (event) {
        case GameEvent::GameEnded:
            NoteLevel();
            inGame_ = false;
            Store();
            break;
        case GameEvent::BlockBroken:
            totals.blocksBroken += 1;
            break;
        case GameEvent::BallLost:
            totals.ballsLost += 1;
            break;
        case GameEvent::PowerupCaught:
            totals.powerupsCaught += 1;
            break;
        case GameEvent::CuboidCaught:
            totals.cuboidsEarned += 1;
            break;
        default:
            break;
    }
}

void StatsKeeper::NoteLevel() {
    if (const GameManager* controller = GameManager::Instance) {
        long long& highest = stats.Of(classicGame_).highestLevel;
        highest = std::max<long long>(highest, controller->currentLevel);
    }
}

}  // namespace game
