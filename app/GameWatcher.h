#pragma once
/// Watches the game controller once per frame and writes down each game it sees: it starts
/// when `gameEnded` turns false and ends when it turns true again.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/RunSummary.h"

namespace app {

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

    std::vector<GameRecord> games_;
    std::optional<GameRecord> running_;
    int finished_ = 0;
};

}  // namespace app
