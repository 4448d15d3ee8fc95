// Cost of waiting routines: starting many, keeping them pending, resuming them all.

#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/core/Behaviour.h"

namespace {

struct Sleeper : engine::Behaviour {
    int woke = 0;
    engine::Routine Sleep(float seconds) {
        co_await engine::Wait(seconds);
        ++woke;
    }
};

// 100,000 routines started at once, all pending, then all resumed by one frame step.
void BM_Routines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    auto& sleeper = engine.scene().CreateObject("sleeper").AddComponent<Sleeper>();
    double bytesPerRoutine = 0.0;
    for (auto _ : state) {
        const std::size_t framesBefore = engine::Routine::liveFrameBytes();
        for (int i = 0; i < count; ++i) sleeper.StartCoroutine(sleeper.Sleep(0.001f));
        state.PauseTiming();
        // What one pending routine holds: its frame plus its share of the slot table and
        // of the timer queue (both sized for this many entries).
        bytesPerRoutine = static_cast<double>(engine::Routine::liveFrameBytes() - framesBefore) / count +
                          engine.scene().scheduler().bytesPerPendingEntry();
        state.ResumeTiming();
        engine.Step();
        benchmark::DoNotOptimize(sleeper.woke);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["bytes_per_routine"] = bytesPerRoutine;
    state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Routines)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
