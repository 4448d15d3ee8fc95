// Headless autoplay as `--headless --autoplay` runs it: each frame the bot decides, then the
// frame runs, for ten minutes of game time from a fixed seed, in Classic and in Survival. The
// `x_real_time` rate is game seconds per second of CPU: how many times faster than real time a
// headless run goes. (The record is kept in memory here, so no disk time is counted.)

#include <benchmark/benchmark.h>

#include <memory>

#include "app/Autoplay.h"
#include "game/flow/GameManager.h"
#include "game/scene/MainScene.h"
#include "platform/Engine.h"
#include "platform/ads/LocalAdService.h"
#include "platform/render/RenderSystem.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kGameSeconds = 600;
constexpr uint64_t kSeed = 1;

void BM_Autoplay(benchmark::State& state, bool classic) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The content outlives the engine, as in the app.
            std::unique_ptr<game::SceneContent> content;
            engine::EngineConfig config;
            config.headless = true;
            config.seed = kSeed;
            engine::Engine engine(config);
            engine.render().SkipEffects();  // as the app does for a run that never draws
            engine.SetAds(std::make_unique<engine::LocalAdService>(engine));
            content = game::BuildMainScene(engine);
            if (game::GameManager* controller = game::GameManager::Instance;
                controller && controller->classicMode != classic)
                controller->ToggleGamemode();
            app::Autoplay bot(engine);
            state.ResumeTiming();

            for (int frame = 0; frame < kGameSeconds * kFramesPerSecond; ++frame) {
                bot.BeforeFrame();
                engine.Step();
            }
            benchmark::DoNotOptimize(game::GameManager::Instance->score);

            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = benchmark::Counter(
        static_cast<double>(kGameSeconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_Autoplay, classic, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Autoplay, survival, false)->Unit(benchmark::kMillisecond);

}  // namespace
