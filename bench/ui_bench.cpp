// What laying out the menus and the HUD of the main scene costs: with the UI trees cached (a
// touch going down, a drawn frame) and from nothing (the first layout, or one after the trees
// changed shape).
#include <benchmark/benchmark.h>

#include <memory>

#include "game/scene/MainScene.h"
#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace engine;

struct MainSceneUi {
    // The content outlives the engine: the scene's objects refer to its templates.
    std::unique_ptr<game::SceneContent> content;
    Engine engine;

    MainSceneUi() {
        content = game::BuildMainScene(engine);
        engine.Step();
    }
};

void BM_UiLayoutCachedTrees(benchmark::State& state) {
    MainSceneUi ui;
    size_t elements = 0;
    for (auto _ : state) {
        const std::vector<UiSystem::Element> layout = ui.engine.ui().LayOut();
        elements = layout.size();
        benchmark::DoNotOptimize(layout.data());
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["treeBuilds"] = static_cast<double>(ui.engine.ui().treeBuilds());
}
BENCHMARK(BM_UiLayoutCachedTrees);

void BM_UiLayoutFromNothing(benchmark::State& state) {
    MainSceneUi ui;
    for (auto _ : state) {
        UiSystem fresh(ui.engine);
        benchmark::DoNotOptimize(fresh.LayOut().data());
    }
}
BENCHMARK(BM_UiLayoutFromNothing);

}  // namespace
