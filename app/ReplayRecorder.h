#pragma once
/// Writes down a run frame by frame, from its first frame on, and hands out the replay of a
/// game once it has ended: everything from the run's start to that game's last frame, so
/// that playing it back from a fresh scene repeats the scene's whole history exactly.

#include <cstdint>
#include <string>

#include "app/RunSummary.h"
#include "game/persistence/Replay.h"

namespace app {

class ReplayRecorder {
public:
    /// What the run starts from, before its first frame.
    explicit ReplayRecorder(game::Replay start) : replay_(std::move(start)) {}

    /// After each frame: its length and what the game read of its input.
    void AddFrame(float seconds, const engine::InputFrame& input) { replay_.AddFrame(seconds, input); }
    /// A game began in the frame just added.
    void GameBegan() { replay_.gameStartFrame = replay_.FrameCount() - 1; }
    /// The game ended in the frame just added: the replay that proves it.
    const game::Replay& GameEnded(const GameRecord& game, const std::string& gameDay);

private:
    game::Replay replay_;
};

}  // namespace app
