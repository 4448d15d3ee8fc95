// The real program killed outright (SIGKILL: no clean-up at all) at random moments while it
// stores its record: whatever moment it dies, save.pref holds the whole old record or the whole
// new one, never a torn mix and never nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/persistence/Helper.h"
#include "game/persistence/SaveState.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& path, const std::string& text) {
    const fs::path temp = path.parent_path() / "test-writing";
    std::ofstream(temp, std::ios::binary | std::ios::trunc) << text;
    fs::rename(temp, path);
}

/// Starts puckbreak idling headless in the menu, where it stores the record every game second
/// (every few milliseconds here), with no display, no sound and no output.
pid_t StartStoring(const fs::path& dataDir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("SDL_AUDIODRIVER="))
            continue;
        env.push_back(entry);
    }
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    std::vector<std::string> args = {PUCKBREAK_BINARY, "--headless", "--seconds",
                                     "100000",         "--data-dir", dataDir.string()};
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, PUCKBREAK_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

/// A record in the stored form but with an element the game doesn't know, so that the game's
/// first store of it (without that element) is told apart from what was there before.
std::string OldText(const game::SaveState& record, int round) {
    std::string text = game::Helper::Serialize(record);
    text.insert(text.rfind("</SaveState>"), "  <round>" + std::to_string(round) + "</round>\n");
    return text;
}

struct Tally {
    std::mutex mutex;
    std::vector<std::string> faults;
    int kills = 0;
    int old = 0;  // kills that left the record as it was
    int now = 0;  // kills that left the record the game had stored

    void Fault(std::string what) {
        const std::lock_guard<std::mutex> lock(mutex);
        faults.push_back(std::move(what));
    }
};

/// One data dir, killed `rounds` times. Half the kills come at a random moment after the start
/// (often before, during or just after the first store), half at a random moment once the
/// game has begun storing again and again.
void KillRepeatedly(const fs::path& dataDir, int lane, int rounds, Tally& tally) {
    std::mt19937 random(static_cast<uint32_t>(1234 + lane));
    fs::create_directories(dataDir);
    for (int round = 0; round < rounds; ++round) {
        const std::string where = "lane " + std::to_string(lane) + ", kill " + std::to_string(round) + ": ";
        game::SaveState record;
        record.classicHighScore = 1000 * lane + round;
        record.endlessHighScore = 7 * round;
        record.cuboids = round;
        record.ballsOwnedOne = static_cast<int32_t>(1u | (1u << (round % 32)));
        record.currentBallIndex = round % 32;
        record.musicMuted = round % 2 == 1;
        const std::string old = OldText(record, round);
        const std::string stored = game::Helper::Serialize(record);
        WriteWhole(dataDir / "save.pref", old);

        const pid_t pid = StartStoring(dataDir);
        if (pid < 0) {
            tally.Fault(where + "puckbreak could not be started");
            return;
        }
        if (round % 2 == 0) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 180'000)(random)));
        } else {
            // Wait for the first store (a deadline only so that a silent program fails, not hangs).
            const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
            while (ReadFile(dataDir / "save.pref") != stored && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40'000)(random)));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            tally.Fault(where + "puckbreak ended by itself (status " + std::to_string(status) + ")");
            return;
        }

        const std::optional<std::string> left = ReadFile(dataDir / "save.pref");
        const std::lock_guard<std::mutex> lock(tally.mutex);
        ++tally.kills;
        if (left == old) {
            ++tally.old;
        } else if (left == stored) {
            ++tally.now;
        } else {
            tally.faults.push_back(where + (left ? "save.pref holds neither record:\n" + *left : "save.pref is gone"));
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(dataDir))
            if (entry.path().filename().string().find("unreadable") != std::string::npos)
                tally.faults.push_back(
                    where + "a run found a damaged record and set it aside: " + entry.path().filename().string());
    }
}

TEST(SaveUnderKills, TheStoredRecordIsAlwaysTheWholeOldOrTheWholeNewOne) {
    std::string pattern = (fs::temp_directory_path() / "puckbreak-kills-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());

    // A few data dirs side by side, each with its own program at a time, keep the test short.
    constexpr int kLanes = 8;
    constexpr int kRounds = 6;
    Tally tally;
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane)
        lanes.emplace_back(KillRepeatedly, dir / ("data" + std::to_string(lane)), lane, kRounds, std::ref(tally));
    for (std::thread& lane : lanes) lane.join();

    for (const std::string& fault : tally.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(tally.kills, kLanes * kRounds);
    // Both outcomes happen, so the kills did land around the stores.
    EXPECT_GT(tally.now, 0) << "no kill came after a store";
    std::cout << tally.kills << " kills: " << tally.old << " left the old record, " << tally.now << " the new one\n";

    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
