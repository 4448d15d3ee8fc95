/*
 * Follows games by comparing each frame's `gameEnded` with whether a record is open in `running_`.
 * Observe must see every frame in order; Finish comes after the last one, and `games_` is complete
 * only then.
 */
#include "app/GameWatcher.h"

namespace app {

void GameWatcher::Observe(const GameSnapshot& now, double deltaTime) {
    // A frame that a game ran into counts toward it, the frame that ended it included.
    if (running_) running_->gameSeconds += deltaTime;

    if (!running_ && !now.gameEnded) {
        Begin(now);
    } else if (running_ && now.gameEnded) {
        Record(now, *running_);
        running_->endedBy = now.endCause.empty() ? "unknown" : now.endCause;
        games_.push_back(std::move(*running_));
        // A moved-from optional still holds a value, so without this reset the next frame would be
        // counted toward the stored game.
        running_.reset();
        ++finished_;
    } else if (running_) {
        Record(now, *running_);
    }
}

void GameWatcher::Finish() {
    if (!running_) return;
    running_->endedBy = "running";
    games_.push_back(std::move(*running_));
    running_.reset();
}

void GameWatcher::Begin(const GameSnapshot& now) {
    GameRecord game;
    game.mode = now.classicMode ? "classic" : "survival";
    game.startLevel = now.currentLevel;
    Record(now, game);
    running_ = std::move(game);
}

// Overwrites the figures instead of adding to them, so the last snapshot wins.
void GameWatcher::Record(const GameSnapshot& now, GameRecord& game) const {
    game.levelReached = now.currentLevel;
    game.score = now.score;
    game.ballsLost = now.ballsLostThisGame;
    game.blocksBroken = now.blocksBrokenThisGame;
    game.puckHitsByMode = now.puckHitsByModeThisGame;
}

}  // namespace app
