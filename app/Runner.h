#pragma once
/// Runs the program as its command line asks: the save tools, or the game itself, windowed
/// or headless, with or without the bot, until its time, its games or its window are done.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "app/RunSummary.h"
#include "game/persistence/Replay.h"

namespace engine {
class Engine;
class PreferenceStore;
}  // namespace engine

namespace app {

class Runner {
public:
    explicit Runner(Options options);

    /// The whole run; returns the process exit code.
    int Run();

private:
    /// `--reset-save` and `--print-save`, on the store alone: no scene is built.
    int RunSaveTools(engine::PreferenceStore& prefs, bool writable);
    /// Sessions of play, each in a fresh scene, with the best games watched between them.
    int RunGame(std::unique_ptr<engine::PreferenceStore> prefs);
    class Session;
    /// What follows a session that ended: the best game of a mode when `watch` says the player
    /// asked for it (true for Classic), a fresh scene after watching, or null: the run is over.
    std::unique_ptr<Session> NextSession(std::optional<bool> watch);
    /// The player's store: the data dir's files (in a page, written through to the browser).
    std::unique_ptr<engine::PreferenceStore> OpenStore() const;
    /// A viewer's tap during playback: true when it only switched the speed.
    bool SwitchSpeed(engine::Engine& engine, int& speed) const;
    /// `--mode`, `--level` and `--daily`, through the menu switches so the menus show them
    /// too; a replay's menu as it was when it was recorded.
    void ApplyGameChoices() const;
    /// `--replay`: reads the file, or says in one line why it can't be played.
    int ReadReplayFile();
    /// `--record-replay`: the replay of the game just ended, written over the last one.
    void WriteReplayFile(const game::Replay& replay) const;
    /// Game time of the run so far: frames × the frame time headless, else the frames' real time.
    double RunSeconds(const engine::Engine& engine) const;
    bool ReachedSeconds(const engine::Engine& engine, const GameSeconds& seconds) const;
    /// Headless frames per second when the frame time is a whole fraction of a second.
    std::optional<uint32_t> HeadlessFramesPerSecond(const engine::Engine& engine) const;
    int WriteSummary(const RunSummary& summary) const;

    Options options_;
    uint64_t seed_;
    std::optional<game::Replay> replay_;  // what --replay, or "Watch", plays back
    bool watching_ = false;               // a best game watched between sessions
};

}  // namespace app
