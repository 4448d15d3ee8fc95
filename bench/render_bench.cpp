// Drawing costs at the default 540 × 960 screen with SDL's software renderer, offscreen (the
// same drawing a window gets, without a display): a typical stage, a crowd of balls, and the
// time from nothing to the first frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/scene/Assets.h"
#include "game/scene/MainScene.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UiElements.h"

namespace {

using namespace engine;

/// A stage built straight from the looks: camera, barrier, walls, puck, blocks, balls, HUD.
struct Stage {
    // Declared first, so it is constructed before the other members and destroyed after them; the
    // pointers in balls refer to objects of its scene.
    Engine engine;
    game::Assets assets;
    std::vector<GameObject*> balls;
    std::vector<Vector2> velocities;

    Stage(int blockCount, int ballCount) {
        game::RegisterLooks(assets);
        Scene& scene = engine.scene();
        Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
        camera.orthographicSize = 7.0f / 540.0f * 0.5f * 960.0f;

        Sprite(scene, "barrier/whole", {0.0f, 6.0f}, 0);
        Sprite(scene, "wall", {-3.35f, 0.0f}, 0);
        Sprite(scene, "wall", {3.35f, 0.0f}, 0);
        Sprite(scene, "puck/0", {0.0f, -3.5f}, 10);
        for (int i = 0; i < blockCount; ++i) {
            const int row = i / 7;  // seven blocks to a row
            const Vector2 at{-2.7f + 0.9f * static_cast<float>(i % 7), 0.8f + 0.75f * static_cast<float>(row)};
            Sprite(scene, "block/body", at, 2).color = Color(0.3f + 0.1f * static_cast<float>(i % 5), 0.6f, 1.0f, 1.0f);
            Sprite(scene, "block/" + std::to_string(1 + i % 5), at, 3);
        }
        for (int i = 0; i < ballCount; ++i) {
            GameObject& ball = scene.CreateObject("Ball");
            const int row = i / 20;  // twenty balls to a row
            ball.transform().SetPosition(Vector2{-3.0f + 6.0f * static_cast<float>(i % 20) / 20.0f,
                                                 -3.0f + 8.0f * static_cast<float>(row) / 10.0f});
            auto& sr = ball.AddComponent<SpriteRenderer>();
            sr.sprite = assets.sprite("ball/" + std::to_string(i % 64));
            sr.sortingOrder = 6;
            for (int t = 0; t < 2; ++t) {
                auto& trail = ball.AddComponent<TrailRenderer>();
                trail.material = assets.trailMaterial("trail/" + std::to_string(i % 64));
                trail.startWidth = t == 0 ? 0.25f : 0.1f;
                trail.time = 0.3f;
                trail.startColor = Color::White();
                trail.endColor = Color::White().WithAlpha(0.0f);
            }
            balls.push_back(&ball);
            const float a = 0.7f + static_cast<float>(i) * 2.399f;
            velocities.push_back(Vector2{std::cos(a), std::sin(a)} * 8.0f);
        }
        BuildHud(scene);
        // Trails fill up to their length before measuring.
        for (int i = 0; i < 30; ++i) Frame();
    }

    SpriteRenderer& Sprite(Scene& scene, const std::string& look, Vector2 at, int order) {
        GameObject& o = scene.CreateObject(look);
        o.transform().SetPosition(at);
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = assets.sprite(look);
        sr.sortingOrder = order;
        return sr;
    }

    void BuildHud(Scene& scene) {
        GameObject& hud = scene.CreateObject("HUD");
        hud.AddComponent<PanelGroup>();
        auto text = [&](const char* s, Vector2 anchor, float size) {
            GameObject& o = scene.CreateObject("Text", &hud.transform());
            auto& r = o.AddComponent<UiRect>();
            r.anchor = anchor;
            r.size = {600, 140};
            auto& t = o.AddComponent<Text>();
            t.text = s;
            t.fontSize = size;
        };
        text("12345", {0.5f, 0.95f}, 96);
        text("Level 3", {0.2f, 0.95f}, 48);
        text("x 42", {0.85f, 0.95f}, 48);
        GameObject& pause = scene.CreateObject("Pause", &hud.transform());
        auto& r = pause.AddComponent<UiRect>();
        r.anchor = {0.92f, 0.88f};
        r.size = {120, 120};
        pause.AddComponent<Image>().sprite = assets.sprite("ui/button");
        pause.AddComponent<Button>();
    }

    /// One frame: the balls move and bounce about the field, the engine steps, then draws.
    void Frame() {
        // A fixed step rather than measured time, so the balls' path doesn't depend on how fast
        // the machine draws.
        const float dt = 1.0f / 60.0f;
        for (size_t i = 0; i < balls.size(); ++i) {
            Vector3 p = balls[i]->transform().position();
            Vector2& v = velocities[i];
            p.x += v.x * dt;
            p.y += v.y * dt;
            // The position isn't clamped: a ball may pass a limit by up to 8 / 60, about 0.13
            // units, and the reversed velocity brings it back on the next frame.
            if (std::fabs(p.x) > 3.15f) v.x = -v.x;
            if (p.y > 5.7f || p.y < -5.5f) v.y = -v.y;
            balls[i]->transform().SetPosition(p);
        }
        engine.Step();
        engine.render().DrawFrame();
    }
};

void RunStage(benchmark::State& state, int blocks, int balls) {
    // Built outside the timed loop, so construction and the warm-up frames don't count.
    Stage stage(blocks, balls);
    for (auto _ : state) stage.Frame();
    state.counters["drawn"] = stage.engine.render().lastDrawCount();
    state.SetLabel(stage.engine.render().rendererName());
}

void BM_RenderTypical(benchmark::State& state) { RunStage(state, 30, 3); }
BENCHMARK(BM_RenderTypical)->Unit(benchmark::kMillisecond);

// The same 30 blocks as the typical stage, so the difference between the two results comes from
// 197 more balls and their 394 trails.
void BM_Render200Balls(benchmark::State& state) { RunStage(state, 30, 200); }
BENCHMARK(BM_Render200Balls)->Unit(benchmark::kMillisecond);

/// From nothing to the first drawn frame of the real scene: the engine, every look and
/// sound registered, the scene built, one frame stepped and drawn.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        std::unique_ptr<game::SceneContent> content = game::BuildMainScene(engine);
        engine.Step();
        engine.render().DrawFrame();
        benchmark::DoNotOptimize(engine.render().lastDrawCount());
    }
}
// Fixes the count at five passes instead of letting the library choose one from the running time.
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
