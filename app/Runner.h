#pragma once
/// Runs the program as its command line asks: the save tools, or the game itself, windowed
/// or headless, with or without the bot, until its time, its games or its window are done.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "app/RunSummary.h"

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
    int RunGame(std::unique_ptr<engine::PreferenceStore> prefs);
    /// `--mode` and `--level`, through the menu switches so the menus show them too.
    void ApplyGameChoices() const;
    /// Game time of the run so far: frames × the frame time headless, else the frames' real time.
    double RunSeconds(const engine::Engine& engine) const;
    bool ReachedSeconds(const engine::Engine& engine, const GameSeconds& seconds) const;
    /// Headless frames per second when the frame time is a whole fraction of a second.
    std::optional<uint32_t> HeadlessFramesPerSecond(const engine::Engine& engine) const;
    int WriteSummary(const RunSummary& summary) const;

    Options options_;
    uint64_t seed_;
};

}  // namespace app
