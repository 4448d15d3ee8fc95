// The real program, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/persistence/Helper.h"
#include "game/persistence/PlayerStats.h"
#include "game/persistence/SaveState.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using program_run::Quoted;
using program_run::ReadFile;
using program_run::Result;

class PuckbreakBinary : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "puckbreak-bin-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        dataDir = dir / "data";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    /// Runs puckbreak with `args` and the test's own data dir, no display and no stdin. A run
    /// that hangs is stopped after a minute (exit code 124).
    Result Run(const std::vector<std::string>& args, bool withDataDir = true) const {
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 60 " +
                              Quoted(PUCKBREAK_BINARY);
        if (withDataDir) command += " --data-dir " + Quoted(dataDir.string());
        for (const std::string& a : args) command += " " + Quoted(a);
        return program_run::Run(command, dir);
    }

    fs::path dir;
    fs::path dataDir;
};

TEST_F(PuckbreakBinary, HeadlessFiveSecondsAre300FramesAndASummary) {
    const Result run = Run({"--headless", "--seconds", "5", "--seed", "3", "--summary", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json summary = nlohmann::json::parse(run.out);
    EXPECT_EQ(summary["frames"], 300);
    EXPECT_EQ(summary["gameSeconds"], 5.0);
    EXPECT_GE(summary["wallSeconds"].get<double>(), 0.0);
    EXPECT_EQ(summary["seed"], 3);
    EXPECT_TRUE(summary["games"].is_array());
}

TEST_F(PuckbreakBinary, HeadlessFrameCountsAreExact) {
    // Half frames round up: float frame times once cut both of these a frame short.
    const struct {
        const char* seconds;
        int frames;
    } cases[] = {{"0.025", 2}, {"8.425", 506}, {"0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const Result run = Run({"--headless", "--seconds", c.seconds, "--summary", "-"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out)["frames"], c.frames);
    }
}

// A minute of each mode: long enough for lost balls, splits and a game or two to end.
class PuckbreakBinaryModes : public PuckbreakBinary, public ::testing::WithParamInterface<const char*> {};

TEST_P(PuckbreakBinaryModes, TheSameSeedGivesTheSameSummary) {
    const fs::path file = dir / "summary.json";
    const std::vector<std::string> args = {"--headless", "--autoplay", "--mode", GetParam(),  "--seconds",
                                           "60",         "--seed",     "11",     "--summary", file.string()};
    const Result first = Run(args);
    nlohmann::json a = nlohmann::json::parse(ReadFile(file));
    fs::remove_all(dataDir);
    const Result second = Run(args);
    nlohmann::json b = nlohmann::json::parse(ReadFile(file));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    a.erase("wallSeconds");
    b.erase("wallSeconds");
    EXPECT_FALSE(a["games"].empty());
    EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(Modes, PuckbreakBinaryModes, ::testing::Values("classic", "survival"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(PuckbreakBinary, TenMinutesOfTheBotInClassicReachEveryBoostMode) {
    // The bot swings hard at blocks and gently elsewhere: gentle touches and hard swipes both
    // show in the summary's count of puck hits by the mode they started.
    const Result run = Run({"--headless", "--autoplay", "--mode", "classic", "--seconds", "600", "--seed", "1",
                            "--no-ads", "--summary", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json summary = nlohmann::json::parse(run.out);
    std::vector<int> hits(5, 0);
    for (const nlohmann::json& game : summary["games"]) {
        ASSERT_EQ(game["puckHitsByMode"].size(), 5u);
        for (size_t k = 0; k < 5; ++k) hits[k] += game["puckHitsByMode"][k].get<int>();
    }
    for (size_t k = 0; k < 5; ++k) EXPECT_GT(hits[k], 0) << "no puck hit started mode " << k + 1;
}

TEST_F(PuckbreakBinary, TheBeginnersBotReachesTheBarrierAndNoBallKeepsGoingStraight) {
    // A newcomer's follow-and-flick clears the first stage within the minute, and the summary
    // says when; however square its hits, no ball goes straight up and down for long.
    const Result run = Run({"--headless", "--autoplay", "beginner", "--mode", "classic", "--seconds", "60", "--seed",
                            "1", "--no-ads", "--summary", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json games = nlohmann::json::parse(run.out)["games"];
    ASSERT_FALSE(games.empty());
    ASSERT_FALSE(games[0]["levelSeconds"].empty()) << games;
    EXPECT_LT(games[0]["levelSeconds"][0].get<double>(), 60.0);
    EXPECT_EQ(games[0]["levelReached"].get<int>(), 1 + static_cast<int>(games[0]["levelSeconds"].size()));
    for (const nlohmann::json& game : games) EXPECT_LE(game["longestVerticalSeconds"].get<double>(), 2.1) << game;
}

TEST_F(PuckbreakBinary, SummaryGoesToAFile) {
    const fs::path file = dir / "summary.json";
    const Result run = Run({"--headless", "--seconds", "0.5", "--summary", file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["frames"], 30);
}

TEST_F(PuckbreakBinary, ABadFlagIsOneLineAndExitCode2BeforeAnythingRuns) {
    const std::string missing = (dir / "no" / "such").string();
    const struct {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{"--level", "9"}, "--level"},
        {{"--seconds", "200000000000000000"}, "--seconds"},  // once 0 frames and exit code 0
        {{"--seconds", "0x10"}, "--seconds"},
        // Where the results go is checked first, not after a long run.
        {{"--seconds", "600", "--summary", missing + "/x.json"}, missing},
        {{"--screenshot", missing + "/x.png", "--screenshot-at", "600"}, missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result run = Run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dataDir)) << "a bad command line must not touch the save";
    }
}

TEST_F(PuckbreakBinary, AWindowWithNoDisplayToShowItOnIsOneLineAndAFailure) {
    const Result run = Run({"--autoplay", "--seconds", "5"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, 124) << "still running after a minute, invisibly";
    EXPECT_EQ(run.err, "puckbreak: no display: use --headless to run without a window\n");
    EXPECT_TRUE(run.out.empty());
}

TEST_F(PuckbreakBinary, PrintSaveShowsTheStoredTextExactlyAndResetSaveStartsAfresh) {
    // Nothing stored yet.
    const Result none = Run({"--print-save"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.empty());
    EXPECT_EQ(std::count(none.err.begin(), none.err.end(), '\n'), 1) << none.err;

    // A stored record, printed byte for byte.
    fs::create_directories(dataDir);
    const std::string stored =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<SaveState>\n  <classicHighScore>1250</classicHighScore>\n"
        "</SaveState>";
    std::ofstream(dataDir / "save.pref", std::ios::binary) << stored;
    const Result printed = Run({"--print-save"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.out, stored);

    // Reset: a new record in the store, high score gone.
    const Result reset = Run({"--reset-save", "--print-save"});
    ASSERT_EQ(reset.exitCode, 0) << reset.err;
    EXPECT_EQ(reset.out, ReadFile(dataDir / "save.pref"));
    EXPECT_NE(reset.out.find("<classicHighScore>0</classicHighScore>"), std::string::npos) << reset.out;
    EXPECT_NE(reset.out.find("<musicMuted>false</musicMuted>"), std::string::npos) << reset.out;
}

TEST_F(PuckbreakBinary, AGameRunStoresTheRecordInTheDataDir) {
    const Result run = Run({"--headless", "--seconds", "1.5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Result printed = Run({"--print-save"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.out, ReadFile(dataDir / "save.pref"));
    EXPECT_EQ(printed.out.rfind("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<SaveState ", 0), 0u) << printed.out;
}

TEST_F(PuckbreakBinary, StatisticsAddUpOverRunsAndACutOffGameCountsItsTimeAndBlocks) {
    // Each run ends mid-game: that game is not scored, but what it played is counted. (The
    // first run opens on the tutorial, so the two games are not alike.)
    const std::vector<std::string> args = {"--headless", "--autoplay", "--seconds", "30", "--seed", "4"};
    ASSERT_EQ(Run(args).exitCode, 0);
    const std::optional<game::PlayerStats> first = game::PlayerStats::FromText(ReadFile(dataDir / "stats.pref"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->classic.gamesPlayed, 1);
    EXPECT_GT(first->classic.blocksBroken, 0);
    EXPECT_GT(first->classic.secondsPlayed, 20.0);
    EXPECT_LE(first->classic.secondsPlayed, 30.0);
    EXPECT_EQ(first->survival, game::ModeStats{});

    ASSERT_EQ(Run(args).exitCode, 0);
    const std::optional<game::PlayerStats> second = game::PlayerStats::FromText(ReadFile(dataDir / "stats.pref"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->classic.gamesPlayed, 2);
    EXPECT_GT(second->classic.blocksBroken, first->classic.blocksBroken);
    EXPECT_GT(second->classic.secondsPlayed, first->classic.secondsPlayed + 20.0);
    EXPECT_NE(ReadFile(dataDir / "save.pref").find("<SaveState"), std::string::npos);
    EXPECT_EQ(ReadFile(dataDir / "save.pref").find("stats"), std::string::npos) << "nothing new in the save record";
}

TEST_F(PuckbreakBinary, AnUnusableDataDirIsOneMessageAndTheGameGoesOn) {
    std::ofstream(dir / "file") << "x";
    const std::string bad = (dir / "file" / "data").string();
    const Result run = Run({"--headless", "--seconds", "0.5", "--data-dir", bad, "--summary", "-"}, false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["frames"], 30);
    EXPECT_NE(run.err.find(bad), std::string::npos) << run.err;
}

TEST_F(PuckbreakBinary, ARecordThatCannotBeReadIsReportedAndNeverReplaced) {
    // A folder where the record should be: the key is there, but nothing can read it.
    fs::create_directories(dataDir / "save.pref");

    const Result printed = Run({"--print-save"});
    EXPECT_EQ(printed.exitCode, 1);
    EXPECT_TRUE(printed.out.empty());
    EXPECT_EQ(std::count(printed.err.begin(), printed.err.end(), '\n'), 1) << printed.err;
    EXPECT_NE(printed.err.find("could not be read"), std::string::npos) << printed.err;
    EXPECT_EQ(printed.err.find("no saved record"), std::string::npos) << printed.err;

    // Ten seconds of menu, a store tried every second: one line, and the folder still there.
    const Result run = Run({"--headless", "--seconds", "10"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("could not be read"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_directory(dataDir / "save.pref"));
}

TEST_F(PuckbreakBinary, SomethingThatIsNoRecordIsToldAtOnceAndLeftAsItIs) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        // A named pipe once held the game before its first frame, for ever.
        {"a named pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "named pipe"},
        {"a link to an endless device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, "device"},
        {"a 3 MiB file", [](const fs::path& file) { std::ofstream(file) << std::string(3 << 20, '<'); },
         "larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        const fs::path file = dataDir / "save.pref";
        c.make(file);
        const fs::file_status before = fs::symlink_status(file);

        const Result printed = Run({"--print-save"});
        EXPECT_EQ(printed.exitCode, 1) << printed.err;
        EXPECT_TRUE(printed.out.empty());
        EXPECT_EQ(std::count(printed.err.begin(), printed.err.end(), '\n'), 1) << printed.err;
        EXPECT_NE(printed.err.find(c.reason), std::string::npos) << printed.err;

        const Result run = Run({"--headless", "--seconds", "3", "--summary", "-"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out)["frames"], 180);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(fs::symlink_status(file).type(), before.type());
        if (fs::is_regular_file(before)) {
            EXPECT_EQ(fs::file_size(file), size_t{3} << 20);
        }
    }
}

TEST_F(PuckbreakBinary, TheRecordIsStoredWhenTheRunEndsMidGameWithoutScoringThatGame) {
    // The bot's first game is still running at the end: its cuboids stay, its score does not count.
    const Result run =
        Run({"--headless", "--autoplay", "--mode", "classic", "--seed", "2", "--seconds", "150", "--summary", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json games = nlohmann::json::parse(run.out)["games"];
    ASSERT_EQ(games.size(), 1u) << games;
    ASSERT_EQ(games[0]["endedBy"], "running") << games;
    ASSERT_GT(games[0]["score"].get<int>(), 0) << games;

    const std::string stored = ReadFile(dataDir / "save.pref");
    EXPECT_NE(stored.find("<classicHighScore>0</classicHighScore>"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("<cuboids>0</cuboids>"), std::string::npos) << "the cuboids caught were lost: " << stored;
}

/// puckbreak running in the background with `args` and the test's data dir; killed if the test
/// ends before it does.
class Background {
public:
    Background(const std::vector<std::string>& args, const fs::path& dataDir, const fs::path& err) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        std::vector<std::string> all = {PUCKBREAK_BINARY, "--data-dir", dataDir.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!::freopen("/dev/null", "r", stdin) || !::freopen("/dev/null", "w", stdout) ||
            !::freopen(err.c_str(), "w", stderr))
            ::_exit(126);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ~Background() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    void Signal(int signal) const { ::kill(pid_, signal); }
    /// Its exit code once it ends (128 + the signal that ended it).
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
};

/// Waits until `path` exists (a started copy has made its record), at most about 20 s.
bool AwaitFile(const fs::path& path) {
    for (int i = 0; i < 2000 && !fs::exists(path); ++i) ::usleep(10000);
    return fs::exists(path);
}

TEST_F(PuckbreakBinary, AskedToQuitByASignalTheRunEndsAsIfItsTimeWereUp) {
    // Ctrl-C, a kill, the terminal or the desktop session going away: the run ends between
    // frames, stores the record (as a run at its end does), and writes its summary.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(dataDir);
        const fs::path summary = dir / "summary.json";
        Background game({"--headless", "--autoplay", "--seconds", "1000000", "--summary", summary.string()}, dataDir,
                        dir / "err");
        ASSERT_TRUE(AwaitFile(dataDir / "save.pref"));
        game.Signal(signal);
        EXPECT_EQ(game.Wait(), 0) << ReadFile(dir / "err");
        // The record appears while the scene is built, so the signal may come before the first
        // frame: the run still ends as one whose time is up, with its summary.
        EXPECT_GE(nlohmann::json::parse(ReadFile(summary))["frames"].get<int>(), 0);
        const std::string stored = ReadFile(dataDir / "save.pref");
        EXPECT_EQ(stored.rfind("<?xml", 0), 0u) << stored;
        EXPECT_NE(stored.find("</SaveState>"), std::string::npos) << stored;
    }
}

TEST_F(PuckbreakBinary, ASecondCopyOnTheDataDirSaysSoOnceAndStoresNothing) {
    // The first copy idles in the menu on a record it has no reason to store again.
    game::SaveState record;
    record.cuboids = 37;
    record.ballsOwnedOne = 1;
    const std::string progress = game::Helper::Serialize(record);
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "save.pref", std::ios::binary) << progress;
    Background first({"--headless", "--seconds", "1000000"}, dataDir, dir / "first-err");
    ASSERT_TRUE(AwaitFile(dataDir / ".lock"));

    // The second plays a game and catches cuboids: it would store them, but must not.
    const Result second = Run({"--headless", "--autoplay", "--seed", "2", "--seconds", "150"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    EXPECT_NE(second.err.find("another copy"), std::string::npos) << second.err;
    EXPECT_EQ(ReadFile(dataDir / "save.pref"), progress);

    // Printing only reads: it works beside the running copy; resetting does not.
    const Result printed = Run({"--print-save"});
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.out, progress);
    const Result reset = Run({"--reset-save"});
    EXPECT_EQ(reset.exitCode, 1);
    EXPECT_EQ(ReadFile(dataDir / "save.pref"), progress);

    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0) << ReadFile(dir / "first-err");
    EXPECT_TRUE(ReadFile(dir / "first-err").empty()) << ReadFile(dir / "first-err");
}

TEST_F(PuckbreakBinary, HeadlessScreenshotWritesAnImage) {
    const fs::path shot = dir / "shot.png";
    const Result run = Run({"--headless", "--screenshot", shot.string(), "--screenshot-at", "0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(shot).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    const Result tooLate =
        Run({"--headless", "--seconds", "0.2", "--screenshot", shot.string(), "--screenshot-at", "1"});
    EXPECT_EQ(tooLate.exitCode, 1);
    EXPECT_NE(tooLate.err.find("screenshot"), std::string::npos) << tooLate.err;
}

}  // namespace
