// Replays and the daily challenge through the real program: a recorded game plays back to the
// same summary, and a replay that can't be played is one line and exit code 2.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/persistence/Replay.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using program_run::Quoted;
using program_run::ReadFile;
using program_run::Result;

// Binary mode keeps deliberately broken bytes exactly as given. The stream is a temporary, so it
// is flushed and closed when the statement ends, before the program is started on the file.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Each test gets a directory of its own, so records, replays and streaks kept by one test can't
// reach the next.
class ReplayBinary : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, which is why the pattern is a mutable string
        // and not a constant.
        std::string pattern = (fs::temp_directory_path() / "puckbreak-replay-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        // The fixture only names this directory and doesn't create it, so a test's first run
        // starts without any stored record.
        dataDir = dir / "data";
    }
    void TearDown() override {
        std::error_code ignored;
        // With an error code the removal doesn't throw on failure, so a leftover directory can't
        // fail a test that passed.
        fs::remove_all(dir, ignored);
    }

    /// Runs puckbreak with `args`, no display and no stdin, stopped after two minutes.
    Result Run(const std::vector<std::string>& args) const {
        // When the limit strikes, timeout exits with 124, so a hung program fails the callers'
        // checks for 0 or 2. The 1200 seconds some tests ask for are longer than this limit and
        // have to pass faster than real time.
        std::string command =
            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 120 " +
            Quoted(PUCKBREAK_BINARY);
        for (const std::string& a : args) command += " " + Quoted(a);
        return program_run::Run(command, dir);
    }

    /// The summary of a run without its wall-clock time, which no two runs share.
    static nlohmann::json Summary(const Result& run) {
        // Parsing throws unless stdout is one whole JSON document, so callers check the exit code
        // first and pass "--summary -".
        nlohmann::json summary = nlohmann::json::parse(run.out);
        summary.erase("wallSeconds");
        return summary;
    }

    fs::path dir;
    fs::path dataDir;
};

TEST_F(ReplayBinary, ARecordedGamePlaysBackToTheSameSummary) {
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"classic, the second game of a run", {"--mode", "classic", "--seed", "2", "--games", "2"}},
        {"survival", {"--mode", "survival", "--seed", "2", "--games", "1"}},
        {"a daily challenge", {"--daily", "2027-01-02", "--seed", "5", "--games", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path replay = dir / "game.replay";
        std::vector<std::string> args = {"--headless",      "--autoplay",     "--seconds", "1200",
                                         "--data-dir",      dataDir.string(), "--summary", "-",
                                         "--record-replay", replay.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result recorded = Run(args);
        ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
        ASSERT_TRUE(fs::exists(replay));
        const std::string saveBefore = ReadFile(dataDir / "save.pref");

        // Playback is told no seed, mode, day or autoplay, so whatever matches below must have
        // come out of the replay file.
        const Result played = Run({"--headless", "--replay", replay.string(), "--summary", "-"});
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json expected = Summary(recorded);
        const nlohmann::json got = Summary(played);
        // Two empty lists of games would compare equal and prove nothing.
        ASSERT_FALSE(expected["games"].empty());
        EXPECT_EQ(got["frames"], expected["frames"]);
        EXPECT_EQ(got["games"], expected["games"]);
        EXPECT_EQ(got["seed"], expected["seed"]);
        EXPECT_EQ(ReadFile(dataDir / "save.pref"), saveBefore) << "playing back keeps nothing";
        // The cases share this directory; without the removal the next one would start from the
        // record this one left.
        fs::remove_all(dataDir);
    }
}

TEST_F(ReplayBinary, TheBestGameOfEachModeKeepsItsReplayUnderAKeyOfItsOwn) {
    // Seed 2 plays a Classic game of 1,468 points, then a worse one: the first stays kept.
    const fs::path file = dir / "last.replay";
    const Result run =
        Run({"--headless", "--autoplay", "--mode", "classic", "--seed", "2", "--games", "2", "--seconds", "1200",
             "--data-dir", dataDir.string(), "--summary", "-", "--record-replay", file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json games = Summary(run)["games"];
    ASSERT_EQ(games.size(), 2u);
    // The test rests on the second game being worse. If it were better, it would replace the kept
    // replay, and the kept and the last could no longer be told apart.
    ASSERT_GT(games[0]["score"].get<int>(), games[1]["score"].get<int>());

    const game::ReplayRead kept = game::ReplayFromStoreText(ReadFile(dataDir / "replay-classic.pref"));
    ASSERT_TRUE(kept.replay) << kept.error;
    EXPECT_EQ(kept.replay->score, games[0]["score"].get<int>());
    EXPECT_TRUE(kept.replay->classicMode);
    // Only Classic was played, so nothing may appear under the other mode's key.
    EXPECT_FALSE(fs::exists(dataDir / "replay-survival.pref"));
    const game::ReplayRead last = game::ReadReplay(ReadFile(file));
    ASSERT_TRUE(last.replay) << last.error;
    EXPECT_EQ(last.replay->score, games[1]["score"].get<int>()) << "the file holds the last game";
    // A replay holds its run from the start, so the second game's replay also carries the frames
    // of the first and is the longer one despite its lower score.
    EXPECT_LT(kept.replay->FrameCount(), last.replay->FrameCount());
}

TEST_F(ReplayBinary, DailyGamesSayTheirDayAndKeepTheirBestAndStreak) {
    const Result run = Run({"--headless", "--autoplay", "--daily", "2027-01-02", "--seed", "5", "--games", "1",
                            "--seconds", "1200", "--data-dir", dataDir.string(), "--summary", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json game = Summary(run)["games"][0];
    EXPECT_EQ(game["mode"], "classic");
    EXPECT_EQ(game["startLevel"], 1);
    EXPECT_EQ(game["daily"], "2027-01-02");
    const std::string share = game["share"];
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    EXPECT_EQ(share.rfind("Puckbreak daily 2027-01-02: ", 0), 0u) << share;
    const std::string kept = ReadFile(dataDir / "daily.pref");
    EXPECT_NE(kept.find("bestScore " + std::to_string(game["score"].get<int>())), std::string::npos) << kept;
    EXPECT_NE(kept.find("streak 1"), std::string::npos) << kept;

    // An ordinary game says nothing of days.
    const Result plain = Run({"--headless", "--seconds", "2", "--data-dir", dataDir.string(), "--summary", "-"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // The search covers the whole summary text, keys and values alike. The data directory still
    // holds daily.pref from the run above, so a kept day must not leak into an ordinary game.
    EXPECT_FALSE(Summary(plain).dump().find("daily") != std::string::npos);
}

TEST_F(ReplayBinary, AReplayThatCantBePlayedIsOneLineAndExitCode2) {
    game::Replay tiny;
    tiny.screenWidth = 540;
    tiny.screenHeight = 960;
    // Thirty equal frames without input, half a second of play, are enough for a valid replay.
    for (int i = 0; i < 30; ++i) tiny.AddFrame(1.0f / 60.0f, {});
    const std::string good = game::WriteReplay(tiny);
    std::string flipped = good;
    // XOR with 1 changes a single bit and leaves the length alone: in a file of 101 bytes, byte 50
    // would differ. Only a check of the content can notice it.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 1);
    WriteFile(dir / "empty", "");
    WriteFile(dir / "save.pref", "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<SaveState />");
    // The beginning stays intact and just the last 7 bytes are lost, so the file still looks like
    // a replay at first.
    WriteFile(dir / "cut", good.substr(0, good.size() - 7));
    WriteFile(dir / "flipped", flipped);
    WriteFile(dir / "good", good);
    fs::create_directory(dir / "folder");
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"missing", "can't be read"},
        {"folder", "that is a folder"},
        {"empty", "not a replay file"},
        {"save.pref", "not a replay file"},
        {"cut", "it is"},
        {"flipped", "damaged"},
    };
    // "missing" is the one name that was never created above.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Result run = Run({"--headless", "--replay", (dir / c.file).string(), "--summary", "-"});
        EXPECT_EQ(run.exitCode, 2);
        // Even with the summary sent to stdout, a refusal leaves stdout empty, so a reader of it
        // never gets half a document.
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // The whole file plays its thirty frames.
    const Result run = Run({"--headless", "--replay", (dir / "good").string(), "--summary", "-"});
    // The damaged copies were made from these same bytes, so success here shows that the damage
    // caused their refusals.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Summary(run)["frames"], 30);
}

// No file "x" is created here, yet the message must name the clashing flags, so they have to be
// checked before the replay is opened. Of the refused days, 2027-02-29 is well formed but 2027 is
// no leap year, while 2027-1-2 lacks its zeros.
TEST_F(ReplayBinary, FlagsThatAReplayBringsItselfAreRefused) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--replay", "x", "--seed", "3"}, "--replay can't be combined with --seed"},
        {{"--replay", "x", "--autoplay"}, "--replay can't be combined with --autoplay"},
        {{"--replay", "x", "--mode", "classic"}, "--replay can't be combined with --mode"},
        {{"--daily", "2027-02-29"}, "not a day of the calendar"},
        {{"--daily", "2027-1-2"}, "not a day YYYY-MM-DD"},
        {{"--daily", "2027-01-02", "--mode", "survival"}, "--daily is a Classic game"},
        {{"--daily", "2027-01-02", "--level", "3"}, "--daily starts at level 1"},
        {{"--record-replay", "/no/such/folder/x"}, "--record-replay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result run = Run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

}  // namespace
