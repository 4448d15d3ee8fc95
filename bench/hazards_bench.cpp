// Balls multiplied by splits in the real scene: the cost of a frame with hundreds of them in
// play, and a soak with a few thousand that must end with nothing left behind.
//
// The balls come from the game's own path (the controller's split effect on real balls of the
// real template) in a Survival game, whose rows keep coming; a floor under the blocks keeps
// them in play while they are measured, and they fly without gravity so they keep meeting
// blocks and one another.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "game/balls/Ball.h"
#include "game/blocks/SpawnCheck.h"
#include "game/flow/GameManager.h"
#include "game/scene/MainScene.h"
#include "game/scene/PlayfieldContent.h"
#include "platform/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace engine;

constexpr float kFloorY = -2.8f;
constexpr float kBallSpeed = 5.0f;

struct GameField {
    Engine engine;
    std::unique_ptr<game::SceneContent> content;
    game::GameManager* controller = nullptr;

    explicit GameField(bool withFloor) : content(game::BuildMainScene(engine)) {
        if (withFloor) {
            // A floor the balls bounce on, on the walls' layer.
            GameObject& floor = engine.scene().CreateObject("Bench Floor");
            floor.layer = game::playfield_layers::kWall;
            floor.transform().SetPosition(Vector2(0.0f, kFloorY - 0.25f));
            floor.AddComponent<BoxCollider2D>().SetSize(Vector2(8.0f, 0.5f));
        }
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

/// The field of `BM_GameFrameSplitBalls` with about `target` balls, three seconds on. The bound on
/// balls in play is set to the target, so that counts past the game's own show what it spares.
void FillWithSplitBalls(GameField& field, int target) {
    field.controller->maxBallsInPlay = target;
    field.StartSurvival();
    field.MultiplyBalls(target);
    for (int i = 0; i < 180; ++i) field.engine.Step();
}

// About `n` balls made by splits (3 children each), one second of game time per iteration.
void BM_GameFrameSplitBalls(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    GameField field(true);
    state.counters["bound"] = field.controller->maxBallsInPlay;
    FillWithSplitBalls(field, target);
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
BENCHMARK(BM_GameFrameSplitBalls)
    ->Arg(100)
    ->Arg(243)
    ->Arg(500)
    ->Arg(729)
    ->Arg(1000)
    ->Arg(1458)
    ->Arg(2187)
    ->Unit(benchmark::kMillisecond);

// The frame a split pickup is caught in with about `n` / 3 balls in play (the bound set to `n`):
// each ball makes its three children, and the field steps once with them all. The game's own
// bound is the dearest such frame it can have; at the bound a split passes every ball over.
void BM_SplitFrame(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    GameField field(true);
    state.counters["bound"] = field.controller->maxBallsInPlay;
    field.controller->maxBallsInPlay = target;
    field.StartSurvival();
    size_t balls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (game::Ball* ball : field.Balls()) ball->BreakBall();
        field.engine.Step();
        field.MultiplyBalls(target / 3);
        state.ResumeTiming();
        field.controller->Powerup(1);
        field.engine.Step();
        state.PauseTiming();
        balls = field.Balls().size();
        state.ResumeTiming();
    }
    state.counters["balls"] = static_cast<double>(balls);
}
BENCHMARK(BM_SplitFrame)->Arg(243)->Arg(486)->Arg(729)->Arg(2187)->Iterations(5)->Unit(benchmark::kMillisecond);

/// Processor time of this thread, in milliseconds: single frames on a busy machine, where the
/// wall clock also counts the time other programs had the core.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Split pickups caught one after another in a single frame, as a puck sweeping a shower of
// them does: one ball becomes `n` (the bound set to `n`) in one frame, all in a fan of
// overlapping heaps that the physics' broad phase pairs up, ball with ball, until they spread.
// The figures are that frame and the worst of the second after it, in processor time.
void BM_SplitStormInOneFrame(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    GameField field(true);
    state.counters["bound"] = field.controller->maxBallsInPlay;
    field.controller->maxBallsInPlay = target;
    field.StartSurvival();
    const Template* ball = field.content->FindTemplate("Ball");
    double splitFrameMs = 0.0;
    double worstAfterMs = 0.0;
    size_t balls = 0;
    for (auto _ : state) {
        for (game::Ball* b : field.Balls()) b->BreakBall();
        field.engine.Step();
        field.engine.scene().Spawn(*ball, Vector2(0.0f, -1.5f));
        field.engine.Step();
        const double start = ThreadMilliseconds();
        for (int made = 1; made < target; made *= 3) field.controller->Powerup(1);
        field.engine.Step();
        splitFrameMs = std::max(splitFrameMs, ThreadMilliseconds() - start);
        balls = std::max(balls, field.Balls().size());
        for (int i = 0; i < 60; ++i) {
            const double frameStart = ThreadMilliseconds();
            field.engine.Step();
            worstAfterMs = std::max(worstAfterMs, ThreadMilliseconds() - frameStart);
        }
    }
    state.counters["balls"] = static_cast<double>(balls);
    state.counters["split_frame_ms"] = splitFrameMs;
    state.counters["worst_frame_after_ms"] = worstAfterMs;
}
BENCHMARK(BM_SplitStormInOneFrame)
    ->Arg(243)
    ->Arg(486)
    ->Arg(729)
    ->Arg(2187)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The bodies of that field with everything about them (shapes, materials, masses, body
// settings, which layers meet), copied into a bare Box2D world and stepped as the engine steps
// them: what the physics alone costs, to set the game frame against.
struct BareWorld {
    struct LayerFilter : b2ContactFilter {
        uint32_t meets[32] = {};  // bit b of entry a: layers a and b meet
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            const auto la = static_cast<uint32_t>(a->GetUserData().pointer);
            const auto lb = static_cast<uint32_t>(b->GetUserData().pointer);
            return (meets[la] >> lb & 1u) != 0;
        }
    };

    b2World world;
    LayerFilter filter;
    int balls = 0;

    explicit BareWorld(Physics2D& physics) : world(physics.world().GetGravity()) {
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                if (!physics.GetIgnoreLayerCollision(a, b)) filter.meets[a] |= 1u << b;
        world.SetContactFilter(&filter);
        world.SetAllowSleeping(physics.world().GetAllowSleeping());
        world.SetContinuousPhysics(physics.world().GetContinuousPhysics());
        std::vector<const b2Body*> bodies;
        for (const b2Body* b = physics.world().GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
        // Box2D lists the newest first: made again oldest first, they list the same way.
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) Copy(**it);
    }

    void Copy(const b2Body& from) {
        b2BodyDef def;
        def.type = from.GetType();
        def.position = from.GetPosition();
        def.angle = from.GetAngle();
        def.linearVelocity = from.GetLinearVelocity();
        def.angularVelocity = from.GetAngularVelocity();
        def.linearDamping = from.GetLinearDamping();
        def.angularDamping = from.GetAngularDamping();
        def.allowSleep = from.IsSleepingAllowed();
        def.awake = from.IsAwake();
        def.fixedRotation = from.IsFixedRotation();
        def.bullet = from.IsBullet();
        def.enabled = from.IsEnabled();
        def.gravityScale = from.GetGravityScale();
        b2Body* body = world.CreateBody(&def);
        for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) {
            // GetUserData has no const overload in this Box2D.
            const auto* collider =
                reinterpret_cast<const Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
            b2FixtureDef fixture;
            fixture.shape = f->GetShape();
            fixture.friction = f->GetFriction();
            fixture.restitution = f->GetRestitution();
            fixture.restitutionThreshold = f->GetRestitutionThreshold();
            fixture.density = f->GetDensity();
            fixture.isSensor = f->IsSensor();
            fixture.filter = f->GetFilterData();
            fixture.userData.pointer = static_cast<uintptr_t>(collider ? collider->gameObject().layer & 31 : 0);
            body->CreateFixture(&fixture);
            if (collider && collider->gameObject().CompareTag("Ball") && !f->IsSensor()) ++balls;
        }
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            from.GetMassData(&mass);
            body->SetMassData(&mass);
        }
    }
};

void BM_PhysicsOnlySplitBalls(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    GameField field(true);
    FillWithSplitBalls(field, target);
    BareWorld bare(field.engine.physics());
    const Physics2D& physics = field.engine.physics();
    const float step = field.engine.time.fixedDeltaTime;
    float accumulator = 0.0f;
    double frames = 0.0;
    double milliseconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 60; ++i) {
            // The engine's frame loop without the engine: 1/60 s frames, a step whenever one is due.
            accumulator += 1.0f / 60.0f;
            while (accumulator + 1e-5f >= step) {
                bare.world.Step(step, physics.velocityIterations, physics.positionIterations);
                accumulator -= step;
            }
        }
        milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        frames += 60.0;
        benchmark::ClobberMemory();
    }
    state.counters["balls"] = static_cast<double>(bare.balls);
    state.counters["bodies"] = static_cast<double>(bare.world.GetBodyCount());
    state.counters["ms_per_frame"] = milliseconds / frames;
}
BENCHMARK(BM_PhysicsOnlySplitBalls)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// A few thousand balls by repeated splits, in storms of a few hundred, one after another in a
// single game in the real field: they fly, meet blocks and one another, and fall into the kill
// zone (no floor here; a few thousand at once would only pile up and measure the physics'
// continuous collision). Then the game's end clears the field, and every object, waiting
// routine and scheduled call made meanwhile must be gone.
void BM_SplitSoak(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    constexpr int kStorm = 729;  // one ball split six times, or as far as the bound on balls in play lets it
    for (auto _ : state) {
        GameField field(false);
        Scene& scene = field.engine.scene();
        const size_t objectsBefore = scene.objectCount();
        const size_t routineBytesBefore = Routine::liveFrameBytes();
        const size_t pendingBefore = scene.scheduler().pendingCount();

        field.StartSurvival();
        int games = 1;
        int made = 0;
        int frames = 0;
        double worstMs = 0.0;
        size_t routineBytesAtPeak = 0;
        size_t objectsAtPeak = 0;
        size_t ballsAtPeak = 0;
        while (made < total) {
            // A boulder may have ended the game meanwhile (nobody moves the puck): a new one.
            if (field.controller->gameEnded) {
                field.controller->StartGame();
                ++games;
            }
            // Stragglers of the last storm go first, or the next split would multiply them too.
            for (game::Ball* ball : field.Balls()) ball->BreakBall();
            field.engine.Step();
            field.MultiplyBalls(kStorm);
            made += static_cast<int>(field.Balls().size());
            ballsAtPeak = std::max(ballsAtPeak, field.Balls().size());
            // Until the storm has fallen out, or ten seconds at most.
            for (int i = 0; i < 600 && field.Balls().size() > 1; ++i, ++frames) {
                const auto start = std::chrono::steady_clock::now();
                field.engine.Step();
                const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                worstMs = std::max(worstMs, took.count());
                routineBytesAtPeak = std::max(routineBytesAtPeak, Routine::liveFrameBytes());
                objectsAtPeak = std::max(objectsAtPeak, scene.objectCount());
            }
        }

        // The end of the game clears balls, blocks and falling objects; effects expire. The
        // spawn checker is the one thing a Survival game leaves where it was. A launcher aimed
        // in the game's last second still fires once the game is over; that ball falls out.
        field.controller->EndGame();
        for (int i = 0; i < 600; ++i) field.engine.Step();
        const size_t checkers = scene.FindObjectsOfType<game::SpawnCheck>().size();

        state.counters["balls_made"] = made;
        state.counters["games"] = games;
        state.counters["balls_peak"] = static_cast<double>(ballsAtPeak);
        state.counters["frames"] = frames;
        state.counters["worst_frame_ms"] = worstMs;
        state.counters["objects_peak"] = static_cast<double>(objectsAtPeak);
        state.counters["routine_kb_peak"] = static_cast<double>(routineBytesAtPeak) / 1024.0;
        state.counters["objects_left"] = static_cast<double>(scene.objectCount()) - static_cast<double>(objectsBefore) -
                                         static_cast<double>(checkers);
        state.counters["routine_bytes_left"] =
            static_cast<double>(Routine::liveFrameBytes()) - static_cast<double>(routineBytesBefore);
        state.counters["pending_left"] =
            static_cast<double>(scene.scheduler().pendingCount()) - static_cast<double>(pendingBefore);
        if (!field.Balls().empty()) state.SkipWithError("balls survived the end of the game");
        if (Routine::liveFrameBytes() > routineBytesBefore) state.SkipWithError("waiting routines were left behind");
        if (scene.objectCount() > objectsBefore + checkers) state.SkipWithError("objects were left behind");
    }
}
BENCHMARK(BM_SplitSoak)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
