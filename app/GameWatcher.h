#pragma once
/// Watches the game controller once per frame and writes down each game it sees: it starts
/// when `gameEnded` turns false and ends when it turns true again. It also times each Classic
/// level, and how long balls keep going straight up and down.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/RunSummary.h"

namespace app {

/// A ball as the watcher sees it after a frame: which ball it is (the same while the ball is in
/// play), and how fast it moves sideways.
struct BallMotion {
    const void* ball = nullptr;
    float vx = 0.0f;
};

/// Slower than this sideways, world units per second, a ball counts as going straight up and
/// down: a stretch of it is a ball bouncing on the spot.
constexpr float kVerticalSpeed = 0.05f;

/// The controller's state the watcher reads after a frame.
struct GameSnapshot {
    bool gameEnded = true;
    bool classicMode = true;
    int currentLevel = 1;
    int score = 0;
    std::string endCause;
    int ballsLostThisGame = 0;
    int blocksBrokenThisGame = 0;
    std::array<int, 5> puckHitsByModeThisGame{};
    std::vector<BallMotion> balls;  // every ball in play
    std::string gameDay;            // the daily challenge's day, or empty
};

class GameWatcher {
public:
    /// After each frame, with that frame's scaled time.
    void Observe(const GameSnapshot& now, double deltaTime);
    /// At the end of the run: a game still running is written down as "running".
    void Finish();

    const std::vector<GameRecord>& games() const { return games_; }
    /// Games that came to their end (not counting one still running).
    int finishedGames() const { return finished_; }
    bool gameRunning() const { return running_.has_value(); }

private:
    void Begin(const GameSnapshot& now);
    void Record(const GameSnapshot& now, GameRecord& game) const;
    /// Carries each ball's stretch of going straight on by `deltaTime`, or ends it.
    void WatchVerticalBalls(const GameSnapshot& now, double deltaTime);

    /// A ball going straight up and down, and for how long so far.
    struct VerticalStretch {
        const void* ball = nullptr;
        double seconds = 0.0;
    };

    std::vector<GameRecord> games_;
    std::optional<GameRecord> running_;
    int finished_ = 0;
    std::vector<VerticalStretch> vertical_;  // by ball, in order of the ball's address
    std::vector<VerticalStretch> verticalNext_;
};

}  // namespace app
