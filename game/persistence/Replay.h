#pragma once
/// A recorded run: the seed, the menu and the save record it started from, then every frame's
/// length and input, up to the end of the game it was kept for. Playing it back from a fresh
/// scene repeats that game exactly, so a replay is a proof of its score.
///
/// The stored form is binary: a magic word and a format number, the header, the frames as
/// runs of identical frames (a touch held still, or no touch, costs one run however long),
/// and a CRC-32 of all of it. Reading never trusts it: a foreign, truncated or damaged file
/// gives a one-line reason, and nothing it claims is allocated before its bytes are there.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputFrame.h"

namespace game {

/// Consecutive frames of one length and the same input.
struct ReplayRun {
    uint32_t repeat = 1;   // how many frames in a row
    float seconds = 0.0f;  // each one's real length, as passed to the engine's step
    engine::InputFrame input;
};

struct Replay {
    static constexpr uint32_t kFormat = 1;  // the stored form's number; readers refuse newer ones

    uint64_t seed = 0;            // the engine's seed at the first frame
    bool menuClassicMode = true;  // the menu's mode switch at the first frame
    int menuLevel = 1;            // the menu's starting-level switch, 1..8
    int screenWidth = 0;          // the screen the touches were made on, pixels
    int screenHeight = 0;
    bool noAds = false;           // the run showed no advert stand-ins
    std::string today;            // the run's UTC day, "YYYY-MM-DD": what a "Daily" press plays
    std::string dailyDay;         // the day every game of the run played (--daily), or empty
    std::string saveText;         // the stored save record the run started from
    bool classicMode = true;      // the game kept: its mode,
    int startLevel = 1;           // its starting level,
    int score = 0;                // its score,
    int levelReached = 1;         // its last level,
    std::string gameDay;          // the day whose challenge it was, or empty,
    uint64_t gameStartFrame = 0;  // and the frame it started on (0 is the first)
    std::vector<ReplayRun> runs;  // every frame, up to the one that ended the game

    uint64_t FrameCount() const;
    /// Adds one frame, joining the last run when it is the same to the bit.
    void AddFrame(float seconds, const engine::InputFrame& input);
};

/// The stored form of `replay`.
std::string WriteReplay(const Replay& replay);

struct ReplayRead {
    std::optional<Replay> replay;
    std::string error;  // why there is none: one line
};

/// The replay stored in `bytes`, or why there is none.
ReplayRead ReadReplay(std::string_view bytes);

/// The store key that keeps the best game of a mode.
inline const char* BestReplayKey(bool classicMode) { return classicMode ? "replay-classic" : "replay-survival"; }
/// A replay as the store keeps it: a versioned line, then the stored form in base64 (the
/// page's store holds text).
std::string ReplayToStoreText(const Replay& replay);
/// The replay a store text holds, or why there is none.
ReplayRead ReplayFromStoreText(std::string_view text);

/// Most frames a replay may hold: a year of frames at 60 a second.
constexpr uint64_t kMostReplayFrames = uint64_t{60} * 60 * 60 * 24 * 366;

}  // namespace game
