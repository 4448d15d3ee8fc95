/*
 * Turns the command line into either a checked set of options or the text and exit code to stop
 * with. Each argument passes through a CLI11 check built on the small readers here, which return
 * an empty string for good input and one line of explanation otherwise. The parsed values land in
 * locals first and are copied into the options only for flags that were given, after the
 * combinations that contradict each other have been refused. Last comes a look at whether the
 * output files can be written. Whatever goes wrong, the first problem found is the one reported.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

namespace app {
namespace {

// A side of the window or headless frame, in pixels: big enough to read, small enough to draw.
constexpr uint64_t kLeastWindowSide = 64;
// Also keeps both sides well inside an int, which WindowSize relies on when it narrows them.
constexpr uint64_t kMostWindowSide = 8192;

/// CLI11 writes some errors over several lines; a bad command line gets exactly one.
std::string OneLine(std::string_view text) {
    // Breaks are held back until more text follows, so a run of them gives one separator and those
    // at either end give none: "\na\r\nb\n" becomes "a; b".
    std::string line;
    bool space = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            space = !line.empty();
            continue;
        }
        if (space) line += "; ";
        space = false;
        line += c;
    }
    return line;
}

/// The keys and pad controls, as the tutorial's card names them.
constexpr const char* kKeysHelp =
    "Keys:\n"
    "  In play    arrows or W A S D steer the puck; Esc pauses; F11 full screen\n"
    "  In menus   arrows, Tab and Shift-Tab move the ring; Enter or Space presses;\n"
    "             Esc goes back; on the game-over panel Enter plays again\n"
    "  Gamepads   stick or D-pad steer and move the ring; A presses; B goes back;\n"
    "             Start pauses";

// Signs, blanks and the empty string all fail, so a number that passes can only go wrong in
// from_chars by being too large.
bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

/// A CLI11 check that reads a whole number by the command line's one rule.
CLI::Validator WholeNumber(uint64_t least, uint64_t most) {
    // CLI11 takes an empty string as a pass and anything else as the error. The empty description
    // keeps the check from adding words of its own to the help, where type_name already shows the
    // form.
    return CLI::Validator(
        [least, most](std::string& text) {
            // Only the verdict matters here; CLI11 fills the option's own variable by itself.
            uint64_t ignored = 0;
            return ReadWholeNumber(text, least, most, ignored);
        },
        "");
}

/// A CLI11 check that reads a length of game time into `seconds`.
CLI::Validator Seconds(GameSeconds& seconds) {
    // The target is captured by reference and written while CLI11 validates, so it has to outlive
    // the parse. It changes only when the text is good.
    return CLI::Validator([&seconds](std::string& text) { return ReadGameSeconds(text, kMostSeconds, seconds); }, "");
}

/// A CLI11 check that reads a window size "WxH" (two whole numbers of pixels joined by an x)
/// into `size`.
CLI::Validator WindowSize(std::pair<int, int>& size) {
    // As with Seconds, the result goes out through the captured reference, which must still be
    // alive when the parse runs.
    return CLI::Validator(
        [&size](std::string& text) -> std::string {
            // The split is at the first x, so "720x1280" gives 720 and 1280, while in "720x1280x2"
            // the second part is "1280x2" and fails as a whole number.
            const size_t x = text.find_first_of("xX");
            if (x == std::string::npos) return Quote(text) + " is not a size WxH";
            uint64_t width = 0, height = 0;
            const std::string_view all(text);
            if (std::string why = ReadWholeNumber(all.substr(0, x), kLeastWindowSide, kMostWindowSide, width);
                !why.empty())
                return "width " + why;
            if (std::string why = ReadWholeNumber(all.substr(x + 1), kLeastWindowSide, kMostWindowSide, height);
                !why.empty())
                return "height " + why;
            // Written only once both sides have passed, so a bad height never leaves a
            // half-changed size.
            size = {static_cast<int>(width), static_cast<int>(height)};
            return {};
        },
        "");
}

/// A CLI11 check for a flag whose value names a file or folder: an empty one names none (and
/// would otherwise quietly mean the default, or fail only at the end of the run).
CLI::Validator NamesAPath(const char* what) {
    // The pointer is captured, not the characters: pass a string literal or something else that
    // outlives the parser.
    return CLI::Validator(
        [what](std::string& text) { return text.empty() ? std::string("an empty value names no ") + what : ""; }, "");
}

/// The flag naming a file to write, when that file can't be written: one line for the player.
std::string CheckWritable(const char* flag, const std::string& path) {
    // A dash means standard output for the summary alone; for the other flags it is checked like
    // any file name.
    if (path == "-" && std::string_view(flag) == "--summary") return {};
    if (const std::optional<std::string> why = UnwritableFile(path))
        return std::string("puckbreak: ") + flag + " " + path + ": " + *why + "\n";
    return {};
}

}  // namespace

// Goes through the decimal text, so the fraction is rounded to a double once, as part of the whole
// number. Where an exact count of frames matters, Frames works on the digits instead.
double GameSeconds::Value() const {
    const std::string text = Text();
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Rounds to the nearest frame, a half going up, without floating point. At 60 a second, 0.51 s is
// 30.6 frames and gives 31; 0.125 s is 7.5 and gives 8.
uint64_t GameSeconds::Frames(uint32_t perSecond) const {
    // The fraction's digits times perSecond, done in decimal: what carries out of the first
    // digit is the whole frames of the fraction, and the first digit left says how to round.
    std::string digits = fraction;
    // Long multiplication from the last digit to the first. For "51" at 60: 1 * 60 = 60 leaves 0
    // and carries 6, then 5 * 60 + 6 = 306 leaves 6 and carries 30.
    uint64_t carry = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        // The carry stays below perSecond, so the product fits 64 bits for any 32-bit rate,
        // however many digits the fraction has.
        const uint64_t product = static_cast<uint64_t>(digits[i] - '0') * perSecond + carry;
        digits[i] = static_cast<char>('0' + product % 10);
        carry = product / 10;
    }
    // The front digit now holds tenths of a frame: the 6 left in the example above rounds 30 up to
    // 31. With no fraction there is nothing to round.
    const uint64_t half = !digits.empty() && digits.front() >= '5' ? 1 : 0;
    return whole * perSecond + carry + half;
}

// The fraction keeps its digits as typed, trailing zeros included, so "1.50" comes back as "1.50".
std::string GameSeconds::Text() const {
    std::string text = std::to_string(whole);
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

// Returns an empty string on success, else the reason. `value` is touched only on success, so a
// caller's default survives bad input.
std::string ReadWholeNumber(std::string_view text, uint64_t least, uint64_t most, uint64_t& value) {
    if (!AllDigits(text)) return Quote(text) + " is not a whole number";
    uint64_t read = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    // The error has to be looked at as well as the bounds: on overflow from_chars leaves `read` at
    // 0, which would pass when `least` is 0, and no uint64_t can exceed the largest `most`.
    if (error == std::errc::result_out_of_range || read < least || read > most)
        return Quote(text) + " is out of range (" + std::to_string(least) + " to " + std::to_string(most) + ")";
    value = read;
    return {};
}

// Accepts digits with an optional point and more digits: "2" and "2.5" pass, "2." and ".5" don't.
// The fraction is kept as text so that no precision is lost before Frames uses it.
std::string ReadGameSeconds(std::string_view text, uint64_t most, GameSeconds& value) {
    // Without a point, find gives npos and substr(0, npos) is the whole text.
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // The point itself is tested again because a missing fraction is fine but an empty one after a
    // point is not. A second point ends up in the fraction and fails there.
    if (!AllDigits(whole) || (point != std::string_view::npos && !AllDigits(fraction))) {
        GameSeconds ignored;
        // Tries the text again without its minus, so "-5" is called negative while "-abc" and
        // "--5" are simply not numbers.
        if (text.starts_with('-') && ReadGameSeconds(text.substr(1), most, ignored).empty())
            return Quote(text) + " is negative";
        return Quote(text) + " is not a number of seconds";
    }
    // Built up front because two checks share it; the message from ReadWholeNumber would lack the
    // unit.
    std::string range = Quote(text) + " is out of range (0 to " + std::to_string(most) + " seconds)";
    GameSeconds read;
    if (!ReadWholeNumber(whole, 0, most, read.whole).empty()) return range;
    read.fraction = std::string(fraction);
    // The limit itself is allowed, also with zeros behind it: with a limit of 10, "10.00" passes
    // and "10.01" does not.
    if (read.whole == most && read.fraction.find_first_not_of('0') != std::string::npos) return range;
    value = read;
    return {};
}

// Returns why the file can't be written, or nothing when no obstacle is found. It only asks the
// file system and neither creates nor opens the file, so a later write can still fail if things
// change meanwhile.
std::optional<std::string> UnwritableFile(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return "the file name is empty";
    std::error_code error;
    const fs::path file(path);
    // The error_code overload reports trouble through `error` instead of throwing. It follows
    // symbolic links, so the target of a link is what gets judged.
    const fs::file_status status = fs::status(file, error);
    if (error == std::errc::filename_too_long) return "the name is longer than the file system allows";
    if (fs::is_directory(status)) return "that is a folder";
    if (fs::exists(status)) {
        // An existing file needs only its own write permission; the folder matters just for a new
        // one.
        if (::access(file.c_str(), W_OK) != 0)
            return std::string("the file is not writable (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    // A bare name such as "run.json" has no parent path, and means the current folder.
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    const fs::file_status folderStatus = fs::status(folder, error);
    if (!fs::exists(folderStatus)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folderStatus)) return folder.string() + " is not a folder";
    // Creating an entry in a folder takes both write and search permission on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder.string() + " is not writable (" + std::strerror(errno) + ")";
    // Each file system has its own limit on a name; a new file's is only found by asking.
    const long longestName = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 when there is no limit or it can't tell, and the check is then skipped.
    // The size is in bytes, so a name with accents may reach the limit with fewer letters.
    if (longestName > 0 && file.filename().string().size() > static_cast<size_t>(longestName))
        return "the file name is longer than the " + std::to_string(longestName) + " bytes the file system allows";
    return std::nullopt;
}

// Returns the reason a text is no valid day, or nothing for a good one. Years run from 2000 to
// 9999.
std::optional<std::string> BadDay(std::string_view text) {
    const std::string why = Quote(text) + " is not a day YYYY-MM-DD";
    // The length is tested first, which makes the indexing and the fixed slices below stay in
    // bounds. It also demands leading zeros: "2024-1-05" has nine characters and fails.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return why;
    uint64_t year = 0, month = 0, day = 0;
    if (!ReadWholeNumber(text.substr(0, 4), 2000, 9999, year).empty() ||
        !ReadWholeNumber(text.substr(5, 2), 1, 12, month).empty() ||
        !ReadWholeNumber(text.substr(8, 2), 1, 31, day).empty())
        return why;
    // 2000 and 2024 are leap years, 2100 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr uint64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is known to be 1 to 12 here, so the index stays in the table. For 2023-02-29 the
    // most is 28 and the day is refused; for 2024-02-29 it is 29.
    const uint64_t most = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day > most) return Quote(text) + " is not a day of the calendar";
    return std::nullopt;
}

// Drops argv[0], the program's name, and leaves the rest to the overload below.
ParseOutcome ParseOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseOptions(args);
}

// Does no printing or exiting itself: help, version and errors come back as text in the outcome
// for the caller to show.
ParseOutcome ParseOptions(const std::vector<std::string>& args) {
    Options options;
    std::string mode;
    int level = 1;
    uint64_t seed = 0;
    GameSeconds seconds;
    int games = 0;
    std::string dataDir, summary, screenshot;

    CLI::App cli{"Puckbreak: keep the balls in play with the puck and break every block.", "puckbreak"};
    cli.set_version_flag("--version", std::string("puckbreak ") + PUCKBREAK_VERSION);
    cli.footer(kKeysHelp);
    cli.add_flag("--headless", options.headless, "Run without a window: 1/60 s frames as fast as the machine allows");
    std::string autoplayStyle;
    // Takes no value or one, so a bare --autoplay is accepted too; the style then isn't "beginner"
    // and the ordinary bot plays.
    auto* autoplayOption =
        cli.add_option("--autoplay", autoplayStyle,
                       "Let the bot play, through the same touches a finger makes; \"beginner\" plays as a newcomer")
            ->expected(0, 1)
            ->check(CLI::IsMember({"beginner"}).description(""))
            ->type_name("[beginner]");
    auto* modeOption = cli.add_option("--mode", mode, "Game mode of the games started")
                           ->check(CLI::IsMember({"classic", "survival"}).description(""))
                           ->type_name("classic|survival");
    auto* levelOption =
        cli.add_option("--level", level, "Classic starting level")->check(WholeNumber(1, 8))->type_name("1..8");
    auto* seedOption =
        cli.add_option("--seed", seed, "Seed of the random generator; the same seed repeats a headless run")
            ->check(WholeNumber(0, std::numeric_limits<uint64_t>::max()))
            ->type_name("N");
    // These strings only give CLI11 a place to store the raw text. The usable values are written
    // by the Seconds checks, into `seconds` and options.screenshotAt.
    std::string secondsText, screenshotAtText;
    auto* secondsOption = cli.add_option("--seconds", secondsText, "Stop after this many seconds of game time")
                              ->check(Seconds(seconds))
                              ->type_name("S");
    auto* gamesOption = cli.add_option("--games", games, "Stop after this many finished games")
                            ->check(WholeNumber(1, 1'000'000))
                            ->type_name("N");
    auto* dataDirOption = cli.add_option("--data-dir", dataDir, "Where the saved progress lives")
                              ->check(NamesAPath("folder"))
                              ->type_name("DIR");
    auto* summaryOption =
        cli.add_option("--summary", summary, "Write a JSON run summary to FILE, or to standard output with -")
            ->check(NamesAPath("file"))
            ->type_name("FILE|-");
    auto* screenshotOption =
        cli.add_option("--screenshot", screenshot, "Save an image of the screen to FILE, then exit")
            ->check(NamesAPath("file"))
            ->type_name("FILE");
    auto* screenshotAtOption =
        cli.add_option("--screenshot-at", screenshotAtText, "Game seconds at which the screenshot is taken (default 0)")
            ->check(Seconds(options.screenshotAt))
            ->type_name("S");
    std::string windowSizeText;
    std::pair<int, int> windowSize;
    auto* windowSizeOption = cli.add_option("--window-size", windowSizeText,
                                            "Size of the window, or of a headless screenshot (default: "
                                            "the largest 9:16 size the display fits)")
                                 ->check(WindowSize(windowSize))
                                 ->type_name("WxH");
    cli.add_flag("--fullscreen", options.fullscreen, "Open full screen (F11 toggles it)");
    cli.add_flag("--no-ads", options.noAds, "Show no advert stand-ins");
    std::string recordReplay, replay, daily;
    auto* recordReplayOption =
        cli.add_option("--record-replay", recordReplay,
                       "Write the replay of each finished game to FILE (the last one when there are several)")
            ->type_name("FILE");
    auto* replayOption = cli.add_option("--replay", replay, "Play the replay in FILE back, in a window or --headless")
                             ->type_name("FILE");
    // BadDay answers with an optional and CLI11 wants an empty string for a pass; value_or turns
    // the one into the other.
    auto* dailyOption =
        cli.add_option("--daily", daily, "Play the daily challenge of that day (UTC)")
            ->check(CLI::Validator([](std::string& text) { return BadDay(text).value_or(std::string()); }, ""))
            ->type_name("YYYY-MM-DD");
    cli.add_flag("--print-save", options.printSave, "Print the stored save record exactly as stored, then exit");
    cli.add_flag("--reset-save", options.resetSave, "Forget the stored save record and start afresh, then exit");

    ParseOutcome outcome;
    // Asking for help or the version wins over any mistake elsewhere on the line.
    for (const std::string& arg : args) {
        // This scan comes after all the options are registered, because cli.help() lists only what
        // has been added so far. If both are asked for, the first on the line wins.
        if (arg == "--help" || arg == "-h") {
            outcome.out = cli.help();
            return outcome;
        }
        if (arg == "--version") {
            outcome.out = std::string("puckbreak ") + PUCKBREAK_VERSION + "\n";
            return outcome;
        }
    }
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        outcome.out = cli.help();
        return outcome;
    } catch (const CLI::CallForVersion& e) {
        outcome.out = std::string(e.what()) + "\n";
        return outcome;
    } catch (const CLI::ArgumentMismatch& e) {
        // CLI11 names the expected count and type; say what the player left out instead.
        std::string message = OneLine(e.what());
        // CLI11 puts the option's name before the first colon, and the shorter messages below are
        // built from it.
        const std::string option = message.substr(0, message.find(':'));
        if (message.ends_with(" missing")) message = option + ": a value is missing";
        if (message.find("At Most") != std::string::npos) message = option + ": given more than once";
        outcome.exitCode = kUsageExitCode;
        outcome.error = "puckbreak: " + message + " (see puckbreak --help)\n";
        return outcome;
    } catch (const CLI::ExtrasError&) {
        // CLI11 lists them last first; the player typed them the other way round.
        const std::vector<std::string> extras = cli.remaining();
        std::string message = extras.size() > 1 ? "The following arguments were not expected:"
                                                : "The following argument was not expected:";
        for (const std::string& extra : extras) message += " " + extra;
        outcome.exitCode = kUsageExitCode;
        outcome.error = "puckbreak: " + OneLine(message) + " (see puckbreak --help)\n";
        return outcome;
    } catch (const CLI::ParseError& e) {
        // The general case: the types caught above all derive from ParseError, so this handler has
        // to stay last or it would take their errors too.
        outcome.exitCode = kUsageExitCode;
        outcome.error = "puckbreak: " + OneLine(e.what()) + " (see puckbreak --help)\n";
        return outcome;
    }

    // Asks whether the flag was typed, not what it holds: --screenshot-at 0 equals the default yet
    // still needs a file.
    if (screenshotAtOption->count() && !screenshotOption->count()) {
        outcome.exitCode = kUsageExitCode;
        outcome.error = "puckbreak: --screenshot-at needs --screenshot FILE (see puckbreak --help)\n";
        return outcome;
    }

    if (options.fullscreen && options.headless) {
        outcome.exitCode = kUsageExitCode;
        outcome.error = "puckbreak: --fullscreen needs a window, not --headless (see puckbreak --help)\n";
        return outcome;
    }

    // A replay brings its own seed, menu, screen and bot-free touches.
    if (replayOption->count()) {
        for (const auto* other :
             {modeOption, levelOption, seedOption, windowSizeOption, dailyOption, recordReplayOption})
            if (other->count()) {
                outcome.exitCode = kUsageExitCode;
                outcome.error =
                    "puckbreak: --replay can't be combined with " + other->get_name() + " (see puckbreak --help)\n";
                return outcome;
            }
        if (autoplayOption->count()) {
            outcome.exitCode = kUsageExitCode;
            outcome.error = "puckbreak: --replay can't be combined with --autoplay (see puckbreak --help)\n";
            return outcome;
        }
    }
    // The count is needed because `mode` is empty when --mode is left out, and empty differs from
    // "classic" too. Giving --mode classic along with --daily is redundant but allowed.
    if (dailyOption->count() && modeOption->count() && mode != "classic") {
        outcome.exitCode = kUsageExitCode;
        outcome.error = "puckbreak: --daily is a Classic game, not --mode " + mode + " (see puckbreak --help)\n";
        return outcome;
    }
    if (dailyOption->count() && levelOption->count()) {
        outcome.exitCode = kUsageExitCode;
        outcome.error = "puckbreak: --daily starts at level 1, without --level (see puckbreak --help)\n";
        return outcome;
    }
    if (recordReplayOption->count()) options.recordReplay = recordReplay;
    if (replayOption->count()) options.replay = replay;
    if (dailyOption->count()) options.daily = daily;

    // From here on a value is copied only if its flag was typed, so the locals' placeholders, such
    // as level 1 or seed 0, never pass for a choice of the player's.
    if (windowSizeOption->count()) options.windowSize = windowSize;
    options.autoplay = autoplayOption->count() > 0;
    options.autoplayBeginner = autoplayStyle == "beginner";
    if (modeOption->count()) options.classicMode = mode == "classic";
    if (levelOption->count()) options.level = level;
    if (seedOption->count()) options.seed = seed;
    if (secondsOption->count()) options.seconds = seconds;
    if (gamesOption->count()) options.games = games;
    if (dataDirOption->count()) options.dataDir = dataDir;
    if (summaryOption->count()) options.summary = summary;
    if (screenshotOption->count()) options.screenshot = screenshot;

    // A run's results are written at its end; a file that can't be written is found now.
    outcome.error = options.summary ? CheckWritable("--summary", *options.summary) : "";
    // Each check runs only while no error is set, so the player gets one line even when several
    // files are bad.
    if (outcome.error.empty() && options.screenshot) outcome.error = CheckWritable("--screenshot", *options.screenshot);
    // This flag has no NamesAPath check of its own, so an empty name is caught here, by
    // UnwritableFile.
    if (outcome.error.empty() && options.recordReplay)
        outcome.error = CheckWritable("--record-replay", *options.recordReplay);
    if (!outcome.error.empty()) {
        outcome.exitCode = kUsageExitCode;
        return outcome;
    }
    // The one place the options are handed over: each earlier return carries text in `out` or
    // `error` instead.
    outcome.options = options;
    return outcome;
}

}  // namespace app
