// What storing the save record costs the frame thread, on a real file store in a real folder:
// writes made where they are asked for (each store waits for its two fsyncs) against writes
// handed to the store's writer thread, for a record that changed since its last store and for
// one that did not (the menu's once-a-second store, most of the time).

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game/persistence/SaveManager.h"
#include "platform/Engine.h"
#include "platform/storage/FilePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Writes = engine::FilePreferenceStore::Writes;

/// A fresh folder beside the program's working dir (the disk the game would use, not a
/// memory file system), removed afterwards.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::current_path() / "storage-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~BenchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// range(0): 0 writes on the caller's thread, 1 on the writer thread; range(1): 1 the record
// changes before every store, 0 it never does.
void BM_SaveOnFrameThread(benchmark::State& state) {
    const Writes writes = state.range(0) == 0 ? Writes::Synchronous : Writes::OnWriterThread;
    const bool changing = state.range(1) != 0;
    BenchDir dir;
    engine::Engine engine;
    engine::FilePreferenceStore::Settings settings;
    settings.writes = writes;
    engine.SetPrefs(std::make_unique<engine::FilePreferenceStore>(dir.path(), engine::FileOps::System(), settings));
    game::SaveManager& owner = engine.scene().CreateObject("Save").AddComponent<game::SaveManager>();
    engine.prefs().Flush();

    // A frame has 16.7 ms; a store that takes more than 1 ms of it is a stall a player can see.
    // (On a shared machine a few stores are pre-empted whatever they do: compare with the
    // stores that touch no disk at all.)
    int64_t slow = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (changing) ++owner.state.cuboids;
        owner.Save("save");
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1)) ++slow;
    }
    state.counters["over_1ms_pct"] = 100.0 * static_cast<double>(slow) / static_cast<double>(state.iterations());
    engine.prefs().Flush();
    engine.SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());  // before the folder goes
}
BENCHMARK(BM_SaveOnFrameThread)
    ->ArgNames({"writer_thread", "changed"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
