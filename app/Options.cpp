#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>

namespace app {
namespace {

/// CLI11 writes some errors over several lines; a bad command line gets exactly one.
std::string OneLine(std::string_view text) {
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

/// A whole number in [least, most], digits only: CLI11 alone lets "-1" wrap into a seed.
CLI::Validator WholeNumber(uint64_t least, uint64_t most, std::string description) {
    return CLI::Validator(
        [least, most](std::string& text) -> std::string {
            uint64_t value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || (error != std::errc{} && error != std::errc::result_out_of_range) || stop != end)
                return "\"" + text + "\" is not a whole number";
            if (error == std::errc::result_out_of_range || value < least || value > most)
                return "\"" + text + "\" is out of range (" + std::to_string(least) + " to " + std::to_string(most) +
                       ")";
            return {};
        },
        std::move(description));
}

/// A number of seconds, 0 or more.
CLI::Validator Seconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
                return "\"" + text + "\" is not a number of seconds";
            if (value < 0.0) return "\"" + text + "\" is negative";
            return {};
        },
        "");
}

}  // namespace

ParseOutcome ParseOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseOptions(args);
}

ParseOutcome ParseOptions(const std::vector<std::string>& args) {
    Options options;
    std::string mode;
    int level = 1;
    uint64_t seed = 0;
    double seconds = 0.0;
    int games = 0;
    std::string dataDir, summary, screenshot;

    CLI::App cli{"Puckbreak: keep the balls in play with the puck and break every block.", "puckbreak"};
    cli.set_version_flag("--version", std::string("puckbreak ") + PUCKBREAK_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window: 1/60 s frames as fast as the machine allows");
    cli.add_flag("--autoplay", options.autoplay, "Let the bot play, through the same touches a finger makes");
    auto* modeOption = cli.add_option("--mode", mode, "Game mode of the games started")
                           ->check(CLI::IsMember({"classic", "survival"}).description(""))
                           ->type_name("classic|survival");
    auto* levelOption =
        cli.add_option("--level", level, "Classic starting level")->check(WholeNumber(1, 8, ""))->type_name("1..8");
    auto* seedOption =
        cli.add_option("--seed", seed, "Seed of the random generator; the same seed repeats a headless run")
            ->check(WholeNumber(0, std::numeric_limits<uint64_t>::max(), ""))
            ->type_name("N");
    auto* secondsOption = cli.add_option("--seconds", seconds, "Stop after this many seconds of game time")
                              ->check(Seconds())
                              ->type_name("S");
    auto* gamesOption = cli.add_option("--games", games, "Stop after this many finished games")
                            ->check(WholeNumber(1, 1'000'000, ""))
                            ->type_name("N");
    auto* dataDirOption = cli.add_option("--data-dir", dataDir, "Where the saved progress lives")->type_name("DIR");
    auto* summaryOption =
        cli.add_option("--summary", summary, "Write a JSON run summary to FILE, or to standard output with -")
            ->type_name("FILE|-");
    auto* screenshotOption =
        cli.add_option("--screenshot", screenshot, "Save an image of the screen to FILE, then exit")->type_name("FILE");
    auto* screenshotAtOption = cli.add_option("--screenshot-at", options.screenshotAt,
                                              "Game seconds at which the screenshot is taken (default 0)")
                                   ->check(Seconds())
                                   ->type_name("S");
    cli.add_flag("--no-ads", options.noAds, "Show no advert stand-ins");
    cli.add_flag("--print-save", options.printSave, "Print the stored save record exactly as stored, then exit");
    cli.add_flag("--reset-save", options.resetSave, "Forget the stored save record and start afresh, then exit");

    ParseOutcome outcome;
    // Asking for help or the version wins over any mistake elsewhere on the line.
    for (const std::string& arg : args) {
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
        const std::string option = message.substr(0, message.find(':'));
        if (message.ends_with(" missing")) message = option + ": a value is missing";
        if (message.find("At Most") != std::string::npos) message = option + ": given more than once";
        outcome.exitCode = kUsageExitCode;
        outcome.error = "puckbreak: " + message + " (see puckbreak --help)\n";
        return outcome;
    } catch (const CLI::ParseError& e) {
        outcome.exitCode = kUsageExitCode;
        outcome.error = "puckbreak: " + OneLine(e.what()) + " (see puckbreak --help)\n";
        return outcome;
    }

    if (screenshotAtOption->count() && !screenshotOption->count()) {
        outcome.exitCode = kUsageExitCode;
        outcome.error = "puckbreak: --screenshot-at needs --screenshot FILE (see puckbreak --help)\n";
        return outcome;
    }

    if (modeOption->count()) options.classicMode = mode == "classic";
    if (levelOption->count()) options.level = level;
    if (seedOption->count()) options.seed = seed;
    if (secondsOption->count()) options.seconds = seconds;
    if (gamesOption->count()) options.games = games;
    if (dataDirOption->count()) options.dataDir = dataDir;
    if (summaryOption->count()) options.summary = summary;
    if (screenshotOption->count()) options.screenshot = screenshot;
    outcome.options = options;
    return outcome;
}

}  // namespace app
