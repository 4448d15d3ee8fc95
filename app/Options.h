#pragma once
/// The command line of `puckbreak`, parsed into a plain record before anything runs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

/// A length of game time as typed: whole seconds and the digits after the point. Kept as
/// decimal digits so that a headless frame count is exact (200000 s are 12,000,000 frames).
struct GameSeconds {
    uint64_t whole = 0;
    std::string fraction;  // the digits after the decimal point; empty for a whole number

    double Value() const;
    /// round(seconds × perSecond), a half rounding up, without float error.
    uint64_t Frames(uint32_t perSecond) const;
    /// As typed, without leading zeros: "2.50", "7" for "007".
    std::string Text() const;
    bool operator==(const GameSeconds&) const = default;
};

struct Options {
    bool headless = false;                          // no window; fixed 1/60 s frames, as fast as possible
    bool autoplay = false;                          // the bot plays through the touch input
    bool autoplayBeginner = false;                  // --autoplay beginner: the bot plays as a newcomer
    std::optional<bool> classicMode;                // --mode; unset keeps the game's own default
    std::optional<int> level;                       // --level, Classic starting level 1..8
    std::optional<uint64_t> seed;                   // unset: a fresh seed, reported in the summary
    std::optional<GameSeconds> seconds;             // stop after this much game time
    std::optional<int> games;                       // stop after this many finished games
    std::optional<std::string> dataDir;             // where the preference files live
    std::optional<std::string> summary;             // JSON run summary: a file, or "-" for standard output
    std::optional<std::string> screenshot;          // image file to write, then exit
    GameSeconds screenshotAt;                       // game time at which to take it
    std::optional<std::pair<int, int>> windowSize;  // --window-size WxH: the window, or the headless frame
    bool fullscreen = false;                        // open the window full screen
    bool noAds = false;                             // no advert stand-in at all
    std::optional<std::string> recordReplay;        // write the replay of each finished game here
    std::optional<std::string> replay;              // play this replay back instead of a fresh run
    std::optional<std::string> daily;               // "YYYY-MM-DD": that day's challenge
    bool printSave = false;                         // print the stored save text and exit
    bool resetSave = false;                         // forget the stored save and exit
};

/// What parsing decided: run with `options`, or exit at once with `exitCode`, writing `out`
/// to standard output (help, version) and `error` to standard error (one line).
struct ParseOutcome {
    std::optional<Options> options;
    int exitCode = 0;
    std::string out;
    std::string error;
};

/// Exit code of a bad command line.
constexpr int kUsageExitCode = 2;
/// The longest run a command line may ask for, in game seconds (about 32 years).
constexpr uint64_t kMostSeconds = 1'000'000'000;

// The one rule for numbers on the command line: decimal digits and nothing else around them
// (no sign, no spaces, no "0x", no exponent). Each reader sets `value` and returns an empty
// string, or returns why `text` was refused, to follow the flag's name in a message.

/// A whole number in [least, most].
std::string ReadWholeNumber(std::string_view text, uint64_t least, uint64_t most, uint64_t& value);
/// Digits, optionally a point and more digits, at most `most` seconds.
std::string ReadGameSeconds(std::string_view text, uint64_t most, GameSeconds& value);

/// Why no file can be written at `path` (its folder is missing or not writable, a folder stands
/// in its place), or nothing when one can: checked before a run, so that its end isn't lost.
std::optional<std::string> UnwritableFile(const std::string& path);

/// Why `text` is not a day "YYYY-MM-DD" of the calendar (from 2000 to 9999), or nothing.
std::optional<std::string> BadDay(std::string_view text);

ParseOutcome ParseOptions(int argc, const char* const* argv);
/// The same for a list of arguments without the program name (for tests).
ParseOutcome ParseOptions(const std::vector<std::string>& args);

}  // namespace app
