/*
 * Passes lists of words to ParseOptions and checks the ParseOutcome that comes back: either filled
 * options, or none, with an exit code and a text, in out for help and version and in error for a
 * refused line. The number readers ReadWholeNumber and ReadGameSeconds are also called directly;
 * they return an empty string on success and the problem otherwise, and hand the value back
 * through their last argument. Output paths are checked while parsing, so the last test works in a
 * temporary folder of its own.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace app {
namespace {

TEST(Options, NoArgumentsOpenTheWindowedGameWithItsOwnDefaults) {
    const ParseOutcome parsed = ParseOptions(std::vector<std::string>{});
    // An ASSERT and not an EXPECT, because the next line dereferences the options; carrying on
    // without them would be undefined.
    ASSERT_TRUE(parsed.options);
    const Options& o = *parsed.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.autoplay);
    EXPECT_FALSE(o.classicMode);
    EXPECT_FALSE(o.level);
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.seconds);
    EXPECT_FALSE(o.games);
    EXPECT_FALSE(o.summary);
    EXPECT_FALSE(o.screenshot);
    EXPECT_FALSE(o.printSave || o.resetSave || o.noAds);
}

// Mixes both ways of giving a value, --level=8 and --seed followed by a word, in one command line.
// Two values sit on their upper edge: 8 is the highest level accepted, and the seed is the largest
// unsigned 64-bit number.
TEST(Options, ReadsEveryFlag) {
    const ParseOutcome parsed = ParseOptions(std::vector<std::string>{"--headless",
                                                                      "--autoplay",
                                                                      "--mode",
                                                                      "survival",
                                                                      "--level=8",
                                                                      "--seed",
                                                                      "18446744073709551615",
                                                                      "--seconds",
                                                                      "2.5",
                                                                      "--games",
                                                                      "3",
                                                                      "--data-dir",
                                                                      "/tmp/pb",
                                                                      "--summary",
                                                                      "-",
                                                                      "--screenshot",
                                                                      "shot.png",
                                                                      "--screenshot-at",
                                                                      "1.25",
                                                                      "--no-ads",
                                                                      "--print-save",
                                                                      "--reset-save"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const Options& o = *parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.classicMode, false);
    EXPECT_EQ(o.level, 8);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    ASSERT_TRUE(o.seconds);
    // 2.5 and 1.25 are exact in binary, so plain equality is enough for the times here.
    EXPECT_EQ(o.seconds->Value(), 2.5);
    EXPECT_EQ(o.games, 3);
    EXPECT_EQ(o.dataDir, "/tmp/pb");
    // A lone "-" is taken as the flag's value although it begins like a flag.
    EXPECT_EQ(o.summary, "-");
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.screenshotAt.Value(), 1.25);
    EXPECT_TRUE(o.noAds && o.printSave && o.resetSave);

    // The other mode with the lowest level and a seed of 0, which must be taken as a number like
    // any other.
    const ParseOutcome classic =
        ParseOptions(std::vector<std::string>{"--mode", "classic", "--level", "1", "--seed", "0"});
    ASSERT_TRUE(classic.options) << classic.error;
    EXPECT_EQ(classic.options->classicMode, true);
    EXPECT_EQ(classic.options->level, 1);
    EXPECT_EQ(classic.options->seed, 0u);
}

// The value of --autoplay is optional, so the parser must decide whether the next word belongs to
// it. A following flag is left alone: "--autoplay --headless" turns both on with beginner false. A
// following plain word is taken as the value, and a wrong one such as "expert" is refused in the
// name of --autoplay.
TEST(Options, AutoplayMayNameTheBeginnerWithoutSwallowingTheNextFlag) {
    const struct {
        std::vector<std::string> args;
        bool beginner;
        bool headless;
    } cases[] = {
        {{"--autoplay"}, false, false},
        {{"--autoplay", "--headless"}, false, true},
        {{"--autoplay", "beginner", "--headless"}, true, true},
        {{"--headless", "--autoplay=beginner"}, true, true},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the first and last words identify the one that failed.
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const ParseOutcome parsed = ParseOptions(c.args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_TRUE(parsed.options->autoplay);
        EXPECT_EQ(parsed.options->autoplayBeginner, c.beginner);
        EXPECT_EQ(parsed.options->headless, c.headless);
    }
    const ParseOutcome none = ParseOptions(std::vector<std::string>{"--headless"});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->autoplay || none.options->autoplayBeginner);
}

TEST(Options, ReadsTheWindowSizeAndFullScreen) {
    const ParseOutcome sized = ParseOptions(std::vector<std::string>{"--window-size", "1280x720"});
    ASSERT_TRUE(sized.options) << sized.error;
    EXPECT_EQ(sized.options->windowSize, std::make_pair(1280, 720));
    EXPECT_FALSE(sized.options->fullscreen);

    // Headless, it is the size of the drawn frame; the smallest and largest sides are taken.
    const ParseOutcome headless =
        ParseOptions(std::vector<std::string>{"--headless", "--window-size=64X8192", "--screenshot", "a.png"});
    ASSERT_TRUE(headless.options) << headless.error;
    // A capital X separates the sides too, and the numbers keep the order typed. 64 and 8192 pass
    // here, while the table of bad command lines has 20 and 99999 refused.
    EXPECT_EQ(headless.options->windowSize, std::make_pair(64, 8192));

    const ParseOutcome full = ParseOptions(std::vector<std::string>{"--fullscreen"});
    ASSERT_TRUE(full.options) << full.error;
    EXPECT_TRUE(full.options->fullscreen);
    // Full screen leaves the size unset, so code that reads windowSize has to expect none.
    EXPECT_FALSE(full.options->windowSize);
}

TEST(Options, HelpAndVersionGoToStandardOutputAndSucceed) {
    for (const char* flag : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(flag);
        // Level 99 is out of range, yet help and version still win: the bad value after them must
        // not turn the answer into an error.
        const ParseOutcome parsed = ParseOptions(std::vector<std::string>{flag, "--level", "99"});
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 0);
        EXPECT_TRUE(parsed.error.empty());
        EXPECT_NE(parsed.out.find("puckbreak"), std::string::npos) << parsed.out;
    }
    EXPECT_NE(ParseOptions(std::vector<std::string>{"--help"}).out.find("--screenshot-at"), std::string::npos);
    // The keys are listed too.
    for (const char* key : {"Tab", "Shift-Tab", "Enter", "Esc", "D-pad"})
        EXPECT_NE(ParseOptions(std::vector<std::string>{"--help"}).out.find(key), std::string::npos) << key;
}

TEST(Options, ABadCommandLineIsOneLineNamingTheProblemAndExitCode2) {
    // The rows cover values just outside a range (levels 0 and 9, a seed of 2^64), wrong forms,
    // missing or empty values, a repeated flag, and flags that do not fit together, such as
    // --headless with --fullscreen or --screenshot-at without --screenshot.
    const struct {
        std::vector<std::string> args;
        // Looked for anywhere in the message. A flag alone is enough for many rows; a longer
        // phrase such as "not expected: a b c" also pins the wording and the order.
        const char* named;  // what the line must mention
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--mode", "arcade"}, "--mode"},
        {{"--autoplay", "expert"}, "--autoplay"},
        {{"--autoplay", "Beginner"}, "--autoplay"},
        {{"--mode", "Classic"}, "--mode"},
        {{"--level", "0"}, "--level"},
        {{"--level", "9"}, "--level"},
        {{"--level", "two"}, "--level"},
        {{"--level", "-3"}, "--level"},
        {{"--level", "2.5"}, "--level"},
        {{"--level"}, "--level"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--seed", "1", "--seed", "2"}, "--seed"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "soon"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        // One rule for every number: decimal digits, nothing around them.
        {{"--seconds", "0x10"}, "--seconds"},
        {{"--seconds", " 5"}, "--seconds"},
        {{"--seconds", "5 "}, "--seconds"},
        {{"--seconds", "+5"}, "--seconds"},
        {{"--seconds", "1e3"}, "--seconds"},
        {{"--seconds", "5."}, "--seconds"},
        {{"--seconds", "."}, "--seconds"},
        {{"--seconds", "1.2.3"}, "--seconds"},
        {{"--seed", " 5"}, "--seed"},
        {{"--level", " 5"}, "--level"},
        {{"--games", "+3"}, "--games"},
        // Runs longer than a billion seconds: once they overflowed into a run of 0 frames.
        {{"--seconds", "1000000000.5"}, "--seconds"},
        {{"--seconds", "200000000000000000"}, "--seconds"},
        {{"--seconds", "99999999999999999999999"}, "--seconds"},
        {{"--screenshot", "a.png", "--screenshot-at", "200000000000000000"}, "--screenshot-at"},
        {{"--screenshot", "a.png", "--screenshot-at", "-2"}, "--screenshot-at"},
        {{"--games", "0"}, "--games"},
        {{"--summary"}, "--summary"},
        {{"--screenshot-at", "2"}, "--screenshot"},
        {{"--screenshot", "a.png", "--screenshot-at", "later"}, "--screenshot-at"},
        {{"--window-size", "1280"}, "--window-size"},
        {{"--window-size", "1280x"}, "--window-size"},
        {{"--window-size", "x720"}, "--window-size"},
        {{"--window-size", "1280x720x3"}, "--window-size"},
        {{"--window-size", "-1280x720"}, "--window-size"},
        {{"--window-size", "1280x+720"}, "--window-size"},
        {{"--window-size", "1280 x 720"}, "--window-size"},
        {{"--window-size", "0x0"}, "--window-size"},
        {{"--window-size", "20x720"}, "--window-size"},
        {{"--window-size", "1280x99999"}, "--window-size"},
        {{"--window-size", "99999999999999999999x720"}, "--window-size"},
        {{"--window-size", "1e3x720"}, "--window-size"},
        {{"--window-size"}, "--window-size"},
        {{"--headless", "--fullscreen"}, "--fullscreen"},
        // An empty value names no file or folder: it must not quietly mean the default.
        {{"--data-dir", ""}, "--data-dir: an empty value names no folder"},
        {{"--summary", ""}, "--summary: an empty value names no file"},
        {{"--screenshot", ""}, "--screenshot: an empty value names no file"},
        // Stray words are named in the order they were typed.
        {{"a", "b", "c"}, "not expected: a b c"},
        {{"--headless", "stray", "--seconds", "5", "words"}, "not expected: stray words"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const ParseOutcome parsed = ParseOptions(c.args);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, kUsageExitCode);
        // Help text and errors travel in separate fields, so a script reading standard output gets
        // nothing from a refused command line.
        EXPECT_TRUE(parsed.out.empty());
        // Calling back() on an empty string is undefined, so the test has to stop here first. That
        // also skips the rows still to come.
        ASSERT_FALSE(parsed.error.empty());
        // One newline in total, and the next check finds it at the very end: together they prove a
        // single, finished line.
        EXPECT_EQ(std::count(parsed.error.begin(), parsed.error.end(), '\n'), 1) << parsed.error;
        EXPECT_EQ(parsed.error.back(), '\n');
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
    }
}

TEST(Options, TheLongestRunAllowedIsABillionSeconds) {
    const ParseOutcome parsed = ParseOptions(std::vector<std::string>{"--seconds", "1000000000.000"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    // 1,000,000,000 s at 60 frames each is 60,000,000,000 frames, more than 32 bits can hold, so
    // the count has to stay 64 bits wide throughout.
    EXPECT_EQ(parsed.options->seconds->Frames(60), 60'000'000'000u);
}

// The count has to come from the decimal digits as typed. 0.0083333333333333333334 and
// 0.0083333333333333333333 are the same number once read as doubles, yet times 60 they fall on
// either side of 0.5 and must give 1 and 0. In the same way 0.025 is 1.5 frames and gives 2, while
// 0.0249999999999999999999 falls just short and gives 1.
TEST(Options, FrameCountsOfGameTimeAreExact) {
    const struct {
        const char* seconds;
        uint64_t frames;  // at 60 frames per second, a half rounding up
    } cases[] = {
        {"0", 0},
        {"5", 300},
        {"2.50", 150},
        {"0.1", 6},
        {"200000", 12'000'000},  // float frame times once made this 11,999,999
        {"0.025", 2},            // 1.5 frames exactly
        {"8.425", 506},          // 505.5 frames exactly
        {"0.0249999999999999999999", 1},
        {"0.0083333333333333333334", 1},  // a hair over half a frame
        {"0.0083333333333333333333", 0},
        {"123456789.0083333333333333333334", 7'407'407'341},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        GameSeconds seconds;
        // Comparing with "" instead of asking for empty() makes a failure show the reader's
        // message.
        ASSERT_EQ(ReadGameSeconds(c.seconds, kMostSeconds, seconds), "");
        EXPECT_EQ(seconds.Frames(60), c.frames);
        // The text comes back as it was typed: "2.50" does not turn into "2.5".
        EXPECT_EQ(seconds.Text(), c.seconds);
    }
}

// The same texts go through both readers, so the two columns show where they differ. "2.5" is game
// time but not a whole number, and "0" is below the lowest whole number asked for here but a valid
// time. "100.0" equals the limit and passes, "100.01" does not. Leading zeros are fine, but a
// point needs digits on both sides.
TEST(Options, NumbersFollowOneRule) {
    const struct {
        const char* text;
        bool whole;    // read as a whole number in 1..100
        bool seconds;  // read as game time up to 100 s
    } cases[] = {
        {"1", true, true},     {"100", true, true},    {"007", true, true},
        {"2.5", false, true},  {"100.0", false, true}, {"100.01", false, false},
        {"101", false, false}, {"0", false, true},     {"", false, false},
        {" 5", false, false},  {"5\n", false, false},  {"-5", false, false},
        {"+5", false, false},  {"0x10", false, false}, {"1e2", false, false},
        {".5", false, false},  {"5.", false, false},   {"inf", false, false},
        {"nan", false, false}, {"1,5", false, false},  {"18446744073709551616", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        uint64_t whole = 0;
        GameSeconds seconds;
        EXPECT_EQ(ReadWholeNumber(c.text, 1, 100, whole).empty(), c.whole);
        // The row with 2^64 guards against overflow: cut down to 64 bits it would be 0, which
        // passes as game time.
        EXPECT_EQ(ReadGameSeconds(c.text, 100, seconds).empty(), c.seconds);
    }
    uint64_t value = 0;
    EXPECT_EQ(ReadWholeNumber("42", 1, 100, value), "");
    EXPECT_EQ(value, 42u);
    // The message quotes the text as given and names both bounds the caller passed in, so its
    // wording changes with them.
    EXPECT_EQ(ReadWholeNumber("420", 1, 100, value), "\"420\" is out of range (1 to 100)");
    EXPECT_EQ(value, 42u) << "a refused number leaves the value alone";
    GameSeconds seconds;
    // A minus sign gets a message of its own instead of the one for a number out of range.
    EXPECT_EQ(ReadGameSeconds("-5", 100, seconds), "\"-5\" is negative");
}

// Gives each test a fresh folder holding one ordinary file, so that a path built under it is
// accepted or refused for a known reason, whatever else is on the machine.
class OutputFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp wants a pattern ending in six X's and writes the final name over them, so this
        // must be a string it can change and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "puckbreak-options-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // a test looks at it.
        std::ofstream(dir / "file") << "x";
    }
    void TearDown() override {
        std::error_code ignored;
        // Entries of a folder without write permission cannot be removed, so the owner's rights
        // are given back before the clean-up. When "locked" was not made, the error goes into
        // ignored instead of being thrown.
        std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
};

TEST_F(OutputFiles, AFileThatCantBeWrittenIsFoundBeforeTheRun) {
    // The name lengths lie around a limit of 255: 252 letters plus ".png" make 256 and are
    // refused, while a name of exactly 255 is accepted further down. The paths under "file" use an
    // ordinary file as if it were a folder.
    const struct {
        const char* flag;
        // Held as a string of its own: the paths are built from temporaries, so a plain pointer
        // would be left dangling once the table is filled.
        std::string path;
        const char* reason;  // part of the one line
    } cases[] = {
        {"--summary", (dir / "missing" / "run.json").string(), "does not exist"},
        {"--summary", (dir / "file" / "run.json").string(), "is not a folder"},
        {"--summary", dir.string(), "folder"},
        // Too long a name for the file system: once found only when the run's end wrote it.
        {"--summary", (dir / std::string(300, 'n')).string(), "longer than"},
        {"--screenshot", (dir / (std::string(252, 'n') + ".png")).string(), "longer than"},
        {"--screenshot", (dir / "missing" / "shot.png").string(), "does not exist"},
        {"--screenshot", (dir / "file" / "shot.png").string(), "is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + c.path);
        const ParseOutcome parsed = ParseOptions(std::vector<std::string>{"--headless", c.flag, c.path});
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, kUsageExitCode);
        EXPECT_EQ(std::count(parsed.error.begin(), parsed.error.end(), '\n'), 1) << parsed.error;
        // Flag, path and colon must stand together, so that the user can tell which output the
        // complaint is about.
        EXPECT_NE(parsed.error.find(std::string(c.flag) + " " + c.path + ":"), std::string::npos) << parsed.error;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
    }

    // A new file in an existing folder, a file that is already there, and the longest name
    // allowed. An existing file is no reason to refuse.
    for (const std::string& fine :
         {(dir / "run.json").string(), (dir / "file").string(), (dir / std::string(255, 'n')).string()}) {
        EXPECT_TRUE(ParseOptions(std::vector<std::string>{"--summary", fine}).options) << fine;
        EXPECT_TRUE(ParseOptions(std::vector<std::string>{"--screenshot", fine}).options) << fine;
    }
    EXPECT_TRUE(ParseOptions(std::vector<std::string>{"--summary", "-"}).options) << "standard output";
    // This path was accepted twice above, so a check that tried it out by opening it for writing
    // would have left the file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "run.json")) << "checking writes nothing";

    // Permissions bind everyone but the superuser.
    if (::geteuid() != 0) {
        // The folder can be listed and entered but not written to. The file named in it does not
        // exist, so the refusal has to come from the rights of the folder. They are set after the
        // folder is made, and TearDown puts them back.
        std::filesystem::create_directory(dir / "locked");
        std::filesystem::permissions(dir / "locked",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const ParseOutcome locked =
            ParseOptions(std::vector<std::string>{"--summary", (dir / "locked" / "run.json").string()});
        EXPECT_FALSE(locked.options);
        EXPECT_NE(locked.error.find("not writable"), std::string::npos) << locked.error;
    }
}

}  // namespace
}  // namespace app
