// Balls multiplied by splits in the real scene: the cost of a frame with hundreds of them in
// play, and a soak with a few thousand that must end with nothing left behind.
//
// The balls come from the game's own path (the controller's split effect on real balls of the
// real template) in a Survival game, whose rows keep coming; a floor under the blocks keeps
// them in play while they are measured, and they fly without gravity so they keep meeting
// blocks and one another.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "game/balls/Ball.h"
#include "game/flow/GameManager.h"
#include "game/scene/MainScene.h"
#include "game/scene/PlayfieldContent.h"
#include "platform/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace engine;

constexpr float kFloorY = -2.8f;
constexpr float kBallSpeed = 5.0f;

struct GameField {
    Engine engine;
    std::unique_ptr<game::SceneContent> content;
    game::GameManager* controller = nullptr;

    GameField() : content(game::BuildMainScene(engine)) {
        // A floor the balls bounce on, on the walls' layer.
        GameObject& floor = engine.scene().CreateObject("Bench Floor");
        floor.layer = game::playfield_layers::kWall;
        floor.transform().SetPosition(Vector2(0.0f, kFloorY - 0.25f));
        floor.AddComponent<BoxCollider2D>().SetSize(Vector2(8.0f, 0.5f));
        engine.Step();
        controller = game::GameManager::Instance;
    }

    /// Survival: rows keep coming, so the balls always have blocks to meet.
    void StartSurvival() {
        if (controller->classicMode) controller->ToggleGamemode();
        controller->StartGame();
    }

    std::vector<game::Ball*> Balls() { return engine.scene().FindObjectsOfType<game::Ball>(); }

    /// About `target` balls: seeds across the lower field, then split effects one frame apart,
    /// each turning every ball into its three children.
    void MultiplyBalls(int target) {
        int splits = 0;
        int perSeed = 1;
        while (target / (perSeed * 3) >= 2) {
            perSeed *= 3;
            ++splits;
        }
        const int seeds = std::max(1, static_cast<int>(std::lround(static_cast<double>(target) / perSeed)));
        const Template* ball = content->FindTemplate("Ball");
        for (int i = 0; i < seeds; ++i) {
            const float x = -2.4f + 4.8f * (static_cast<float>(i) + 0.5f) / static_cast<float>(seeds);
            engine.scene().Spawn(*ball, Vector2(x, -1.5f));
        }
        engine.Step();
        for (int i = 0; i < splits; ++i) {
            controller->Powerup(1);
            engine.Step();
        }
        KeepMoving();
    }

    /// Every ball off in its own direction at the same speed, without gravity or drag.
    void KeepMoving() {
        for (game::Ball* ball : Balls()) {
            if (!ball->rb) continue;
            const float a = engine.random.Range(0.0f, 2.0f * Mathf::PI);
            ball->rb->SetGravityScale(0.0f);
            ball->rb->SetDrag(0.0f);
            ball->rb->SetVelocity(Vector2(std::cos(a), std::sin(a)) * kBallSpeed);
        }
    }
};

// About `n` balls made by splits (3 children each), one second of game time per iteration.
void BM_GameFrameSplitBalls(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    GameField field;
    field.StartSurvival();
    field.MultiplyBalls(target);
    for (int i = 0; i < 180; ++i) field.engine.Step();
    size_t balls = 0;
    double frames = 0.0;
    double milliseconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 60; ++i) field.engine.Step();
        milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        frames += 60.0;
        balls = field.Balls().size();
        benchmark::ClobberMemory();
    }
    state.counters["balls"] = static_cast<double>(balls);
    state.counters["pending"] = static_cast<double>(field.engine.scene().scheduler().pendingCount());
    state.counters["objects"] = static_cast<double>(field.engine.scene().objectCount());
    state.counters["ms_per_frame"] = milliseconds / frames;
}
BENCHMARK(BM_GameFrameSplitBalls)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// A few thousand balls by repeated splits, three seconds of play, then the game's end clears
// the field: every object, waiting routine and scheduled call made meanwhile must be gone.
void BM_SplitSoak(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    for (auto _ : state) {
        GameField field;
        Scene& scene = field.engine.scene();
        const size_t objectsBefore = scene.objectCount();
        const size_t routineBytesBefore = Routine::liveFrameBytes();
        const size_t pendingBefore = scene.scheduler().pendingCount();

        field.StartSurvival();
        field.MultiplyBalls(target);
        const size_t peak = field.Balls().size();
        double worstMs = 0.0;
        for (int i = 0; i < 180; ++i) {
            const auto start = std::chrono::steady_clock::now();
            field.engine.Step();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            worstMs = std::max(worstMs, took.count());
        }
        const size_t routineBytesAtPeak = Routine::liveFrameBytes();

        // The end of the game clears balls, blocks and falling objects; effects expire.
        field.controller->EndGame();
        for (int i = 0; i < 300; ++i) field.engine.Step();

        state.counters["balls_peak"] = static_cast<double>(peak);
        state.counters["worst_frame_ms"] = worstMs;
        state.counters["routine_kb_at_peak"] = static_cast<double>(routineBytesAtPeak) / 1024.0;
        state.counters["objects_left"] = static_cast<double>(scene.objectCount()) - static_cast<double>(objectsBefore);
        state.counters["routine_bytes_left"] =
            static_cast<double>(Routine::liveFrameBytes()) - static_cast<double>(routineBytesBefore);
        state.counters["pending_left"] =
            static_cast<double>(scene.scheduler().pendingCount()) - static_cast<double>(pendingBefore);
        if (!field.Balls().empty()) state.SkipWithError("balls survived the end of the game");
        if (Routine::liveFrameBytes() > routineBytesBefore) state.SkipWithError("waiting routines were left behind");
    }
}
BENCHMARK(BM_SplitSoak)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
