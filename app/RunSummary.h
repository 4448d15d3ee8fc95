#pragma once
/// What a run did, for `--summary`: the run's own figures and one entry per game played.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

/// One game, from its start to its end (or to the end of the run).
struct GameRecord {
    std::string mode;  // "classic" or "survival"
    int startLevel = 1;
    int levelReached = 1;
    int score = 0;
    double gameSeconds = 0.0;  // scaled game time while the game ran
    std::string endedBy;       // "balls", "puck", "line", "quit", or "running" when the run stopped first
    int ballsLost = 0;
    int blocksBroken = 0;
    std::array<int, 5> puckHitsByMode{};  // puck hits by the boost mode they started, 1 to 5
    std::vector<double> levelSeconds;     // Classic: game seconds at which each level was completed
    double longestVerticalSeconds = 0.0;  // longest any ball kept going straight up and down
    std::string daily;                    // the day whose challenge it was, or empty (then not written)
};

struct RunSummary {
    uint64_t seed = 0;
    uint64_t frames = 0;
    double gameSeconds = 0.0;  // simulated time: frames × 1/60 s headless
    double wallSeconds = 0.0;  // real time the frames took (scene building not counted)
    std::vector<GameRecord> games;

    /// The summary as JSON, keys in the order above.
    nlohmann::ordered_json ToJson() const;
};

}  // namespace app
