#include "app/ReplayRecorder.h"

namespace app {

const game::Replay& ReplayRecorder::GameEnded(const GameRecord& game, const std::string& gameDay) {
    replay_.classicMode = game.mode == "classic";
    replay_.startLevel = game.startLevel;
    replay_.score = game.score;
    replay_.levelReached = game.levelReached;
    replay_.gameDay = gameDay;
    return replay_;
}

}  // namespace app
