#include "app/Options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace app {
namespace {

TEST(Options, NoArgumentsOpenTheWindowedGameWithItsOwnDefaults) {
    const ParseOutcome parsed = ParseOptions(std::vector<std::string>{});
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
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.games, 3);
    EXPECT_EQ(o.dataDir, "/tmp/pb");
    EXPECT_EQ(o.summary, "-");
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.screenshotAt, 1.25);
    EXPECT_TRUE(o.noAds && o.printSave && o.resetSave);

    const ParseOutcome classic =
        ParseOptions(std::vector<std::string>{"--mode", "classic", "--level", "1", "--seed", "0"});
    ASSERT_TRUE(classic.options) << classic.error;
    EXPECT_EQ(classic.options->classicMode, true);
    EXPECT_EQ(classic.options->level, 1);
    EXPECT_EQ(classic.options->seed, 0u);
}

TEST(Options, HelpAndVersionGoToStandardOutputAndSucceed) {
    for (const char* flag : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(flag);
        const ParseOutcome parsed = ParseOptions(std::vector<std::string>{flag, "--level", "99"});
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 0);
        EXPECT_TRUE(parsed.error.empty());
        EXPECT_NE(parsed.out.find("puckbreak"), std::string::npos) << parsed.out;
    }
    EXPECT_NE(ParseOptions(std::vector<std::string>{"--help"}).out.find("--screenshot-at"), std::string::npos);
}

TEST(Options, ABadCommandLineIsOneLineNamingTheProblemAndExitCode2) {
    const struct {
        std::vector<std::string> args;
        const char* named;  // what the line must mention
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--mode", "arcade"}, "--mode"},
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
        {{"--games", "0"}, "--games"},
        {{"--summary"}, "--summary"},
        {{"--screenshot-at", "2"}, "--screenshot"},
        {{"--screenshot", "a.png", "--screenshot-at", "later"}, "--screenshot-at"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const ParseOutcome parsed = ParseOptions(c.args);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, kUsageExitCode);
        EXPECT_TRUE(parsed.out.empty());
        ASSERT_FALSE(parsed.error.empty());
        EXPECT_EQ(std::count(parsed.error.begin(), parsed.error.end(), '\n'), 1) << parsed.error;
        EXPECT_EQ(parsed.error.back(), '\n');
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
    }
}

}  // namespace
}  // namespace app
