#include "app/GameWatcher.h"

#include <algorithm>
#include <cmath>

namespace app {

void GameWatcher::Observe(const GameSnapshot& now, double deltaTime) {
    // A frame that a game ran into counts toward it, the frame that ended it included.
    if (running_) running_->gameSeconds += deltaTime;
    WatchVerticalBalls(now, deltaTime);

    if (!running_ && !now.gameEnded) {
        Begin(now);
    } else if (running_ && now.gameEnded) {
        Record(now, *running_);
        running_->endedBy = now.endCause.empty() ? "unknown" : now.endCause;
        games_.push_back(std::move(*running_));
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
    game.daily = now.gameDay;
    Record(now, game);
    running_ = std::move(game);
}

void GameWatcher::Record(const GameSnapshot& now, GameRecord& game) const {
    // A Classic level is done when the next one starts; the game's end keeps the level it was on.
    if (game.mode == "classic" && !now.gameEnded)
        for (int level = game.levelReached; level < now.currentLevel; ++level)
            game.levelSeconds.push_back(game.gameSeconds);
    game.levelReached = now.currentLevel;
    game.score = now.score;
    game.ballsLost = now.ballsLostThisGame;
    game.blocksBroken = now.blocksBrokenThisGame;
    game.puckHitsByMode = now.puckHitsByModeThisGame;
}

void GameWatcher::WatchVerticalBalls(const GameSnapshot& now, double deltaTime) {
    // Only the few balls going straight are kept, in order, so that each frame finds a ball's
    // stretch so far by a search: the rest of a crowd of balls costs a comparison each.
    verticalNext_.clear();
    for (const BallMotion& ball : now.balls) {
        if (std::fabs(ball.vx) > kVerticalSpeed) continue;
        const auto before = std::lower_bound(vertical_.begin(), vertical_.end(), ball.ball,
                                             [](const VerticalStretch& s, const void* b) { return s.ball < b; });
        const double sofar = before != vertical_.end() && before->ball == ball.ball ? before->seconds : 0.0;
        verticalNext_.push_back({ball.ball, sofar + (running_ ? deltaTime : 0.0)});
        if (running_) running_->longestVerticalSeconds = std::max(running_->longestVerticalSeconds, sofar + deltaTime);
    }
    std::sort(verticalNext_.begin(), verticalNext_.end(),
              [](const VerticalStretch& a, const VerticalStretch& b) { return a.ball < b.ball; });
    std::swap(vertical_, verticalNext_);
}

}  // namespace app
