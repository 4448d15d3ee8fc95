/*
 * Grows one replay across the whole run and stamps each ended game's result over the last one's.
 */
#include "app/ReplayRecorder.h"

#include <vector>

namespace app {

void ReplayRecorder::AddFrame(float seconds, const engine::InputFrame& input) {
    if (full_) return;
    replay_.AddFrame(seconds, input);
    if (replay_.runs.size() <= kMaxRuns) return;
    full_ = true;
    std::vector<game::ReplayRun>().swap(replay_.runs);  // the memory goes back now
}

const game::Replay* ReplayRecorder::GameEnded(const GameRecord& game, const std::string& gameDay) {
    if (full_) return nullptr;
    replay_.classicMode = game.mode == "classic";
    replay_.startLevel = game.startLevel;
    replay_.score = game.score;
    replay_.levelReached = game.levelReached;
    replay_.gameDay = gameDay;
    // Points into the recorder itself, so the next frame or game end can change what the caller
    // sees.
    return &replay_;
}

}  // namespace app
