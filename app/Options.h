#pragma once
/// The command line of `puckbreak`, parsed into a plain record before anything runs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;                  // no window; fixed 1/60 s frames, as fast as possible
    bool autoplay = false;                  // the bot plays through the touch input
    std::optional<bool> classicMode;        // --mode; unset keeps the game's own default
    std::optional<int> level;               // --level, Classic starting level 1..8
    std::optional<uint64_t> seed;           // unset: a fresh seed, reported in the summary
    std::optional<double> seconds;          // stop after this much game time
    std::optional<int> games;               // stop after this many finished games
    std::optional<std::string> dataDir;     // where the preference files live
    std::optional<std::string> summary;     // JSON run summary: a file, or "-" for standard output
    std::optional<std::string> screenshot;  // image file to write, then exit
    double screenshotAt = 0.0;              // game seconds at which to take it
    bool noAds = false;                     // no advert stand-in at all
    bool printSave = false;                 // print the stored save text and exit
    bool resetSave = false;                 // forget the stored save and exit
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

ParseOutcome ParseOptions(int argc, const char* const* argv);
/// The same for a list of arguments without the program name (for tests).
ParseOutcome ParseOptions(const std::vector<std::string>& args);

}  // namespace app
