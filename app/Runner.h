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
    /// One scene's run. `watch` is set when the player asked to watch a mode's best game
    /// (true for Classic): the session then ends, its progress stored.
    int RunSession(std::unique_ptr<engine::PreferenceStore> prefs, std::optional<bool>& watch);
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
