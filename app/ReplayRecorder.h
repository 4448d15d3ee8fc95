#pragma once
/// Writes down a run frame by frame, from its first frame on, and hands out the replay of a
/// game once it has ended: everything from the run's start to that game's last frame, so
/// that playing it back from a fresh scene repeats the scene's whole history exactly.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/RunSummary.h"
#include "game/persistence/Replay.h"

namespace app {

class ReplayRecorder {
public:
    /// What the run starts from, before its first frame.
    explicit ReplayRecorder(game::Replay start) : replay_(std::move(start)) {}

    /// Runs of frames kept at the most. A replay holds the whole run, and a finger that never
    /// rests makes a run of every frame: this is about half an hour of such play, whose replay
    /// still fits the store's 1 MiB a key, and keeps the recording to some 13 MB. A longer run
    /// stops recording there and frees what it held: its later games keep no replay, so hours
    /// of play never grow without bound.
    static constexpr std::size_t kMaxRuns = 120000;

    /// After each frame: its length and what the game read of its input.
    void AddFrame(float seconds, const engine::InputFrame& input);
    /// A game began in the frame just added.
    void GameBegan() {
        if (!full_) replay_.gameStartFrame = replay_.FrameCount() - 1;
    }
    /// The game ended in the frame just added: the replay that proves it, or null once the run
    /// has grown too long to record.
    const game::Replay* GameEnded(const GameRecord& game, const std::string& gameDay);
    /// Whether the run outgrew `kMaxRuns` and recording stopped.
    bool full() const { return full_; }

private:
    game::Replay replay_;
    bool full_ = false;
};

}  // namespace app
