// What the engine costs on top of the physics it runs. The same field of balls among static
// blocks is simulated for one second of game time, once in a bare Box2D world and once by
// whole engine frames whose balls each run a behaviour like the game's (a speed limit every
// frame, and a three-second waiting routine started every frame).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"

namespace {

// ---- the field: walls round 6.6 × 12 units, 60 blocks in the upper half, balls between; ----
// ---- more balls than fit there get more room below, the walls reaching down round it    ----

constexpr float kHalfWidth = 3.3f;
constexpr float kHalfHeight = 6.0f;
constexpr float kBallRadius = 0.15f;
constexpr float kBallSpeed = 5.0f;
constexpr float kMaxSpeed = 8.0f;
constexpr float kStep = 0.02f;

struct Box {
    float x, y, halfWidth, halfHeight;
};
struct BallStart {
    float x, y, vx, vy;
};
struct Field {
    std::vector<Box> boxes;  // walls first, then the 60 blocks
    std::vector<BallStart> balls;
};

constexpr float kSpacing = 0.305f;
// Balls the 6.6 × 12 field holds on the grid below, and balls per row of the grid.
constexpr int kBallsInField = 526;
constexpr int kBallsPerRow = 20;

Field MakeField(int ballCount) {
    Field field;
    constexpr float t = 0.25f;  // wall half thickness
    // Rows below the usual floor for the balls that don't fit above it.
    const int extraRows = std::max(0, (ballCount - kBallsInField + kBallsPerRow - 1) / kBallsPerRow);
    const float bottom = -kHalfHeight - kSpacing * static_cast<float>(extraRows);
    const float middle = 0.5f * (kHalfHeight + bottom), half = 0.5f * (kHalfHeight - bottom);
    field.boxes.push_back({0, kHalfHeight + t, kHalfWidth + 2 * t, t});
    field.boxes.push_back({0, bottom - t, kHalfWidth + 2 * t, t});
    field.boxes.push_back({-kHalfWidth - t, middle, t, half});
    field.boxes.push_back({kHalfWidth + t, middle, t, half});
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 6; ++col) field.boxes.push_back({-2.5f + 1.0f * col, 0.75f + 0.5f * row, 0.3f, 0.15f});
    // Balls on a grid, bottom up: the open lower half first, then the lanes between the
    // block columns. Each goes off in its own direction.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto place = [&](float x, float y) {
        if (static_cast<int>(field.balls.size()) >= ballCount) return;
        for (size_t i = 4; i < field.boxes.size(); ++i) {
            const Box& b = field.boxes[i];
            if (std::abs(x - b.x) < b.halfWidth + kBallRadius + 0.01f &&
                std::abs(y - b.y) < b.halfHeight + kBallRadius + 0.01f)
                return;
        }
        const float angle = next() * 2.0f * engine::Mathf::PI;
        field.balls.push_back({x, y, kBallSpeed * std::cos(angle), kBallSpeed * std::sin(angle)});
    };
    constexpr float spacing = kSpacing;
    for (float y = -kHalfHeight + spacing; y < 0.4f; y += spacing)
        for (float x = -kHalfWidth + spacing; x < kHalfWidth - 0.2f; x += spacing) place(x, y);
    for (float y = 0.45f; y < kHalfHeight - 0.2f; y += spacing)
        for (float x = -3.0f; x < 3.01f; x += 1.0f) place(x, y);
    // The room below, top down.
    for (int row = 0; row < extraRows; ++row)
        for (int col = 0; col < kBallsPerRow; ++col)
            place(-kHalfWidth + spacing * static_cast<float>(col + 1),
                  -kHalfHeight - spacing * static_cast<float>(row));
    return field;
}

// ---- bare Box2D ----

void BM_PhysicsOnly(benchmark::State& state) {
    const Field field = MakeField(static_cast<int>(state.range(0)));
    if (static_cast<int64_t>(field.balls.size()) != state.range(0)) state.SkipWithError("the field holds fewer balls");
    b2World world(b2Vec2(0.0f, -9.81f));
    world.SetAllowSleeping(false);
    for (const Box& b : field.boxes) {
        b2BodyDef def;
        def.position.Set(b.x, b.y);
        b2PolygonShape shape;
        shape.SetAsBox(b.halfWidth, b.halfHeight);
        world.CreateBody(&def)->CreateFixture(&shape, 0.0f);
    }
    for (const BallStart& s : field.balls) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(s.x, s.y);
        def.linearVelocity.Set(s.vx, s.vy);
        def.gravityScale = 0.0f;
        b2CircleShape shape;
        shape.m_radius = kBallRadius;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = 0.0f;
        fixture.restitution = 1.0f;
        fixture.restitutionThreshold = 0.01f;
        world.CreateBody(&def)->CreateFixture(&fixture);
    }
    // The engine's frame loop without the engine: 1/60 s frames, a 0.02 s step whenever one is
    // due, and the balls' speed limit once a frame (what their behaviour does).
    float accumulator = 0.0f;
    auto frame = [&] {
        accumulator += 1.0f / 60.0f;
        while (accumulator + 1e-5f >= kStep) {
            world.Step(kStep, 8, 3);
            accumulator -= kStep;
        }
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            const b2Vec2 v = b->GetLinearVelocity();
            const float speed = v.Length();
            if (speed > kMaxSpeed) b->SetLinearVelocity((kMaxSpeed / speed) * v);
        }
    };
    for (int i = 0; i < 180; ++i) frame();  // settle, as the engine run does
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) frame();
        benchmark::ClobberMemory();
    }
    state.counters["balls"] = static_cast<double>(field.balls.size());
    // Seconds per frame (shown with a unit prefix: "2.5m" is 2.5 ms).
    state.counters["frame_time"] = benchmark::Counter(static_cast<double>(state.iterations()) * 60.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsOnly)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// ---- whole engine frames ----

struct BenchBall : engine::Behaviour {
    engine::Rigidbody2D* rb = nullptr;
    int woke = 0;
    void Awake() override { rb = gameObject().GetComponent<engine::Rigidbody2D>(); }
    void Update() override {
        rb->SetVelocity(engine::Vector2::ClampMagnitude(rb->velocity(), kMaxSpeed));
        StartCoroutine(Linger());
    }
    engine::Routine Linger() {
        co_await engine::Wait(3.0f);
        ++woke;
    }
};

void BM_EngineFrame(benchmark::State& state) {
    const Field field = MakeField(static_cast<int>(state.range(0)));
    if (static_cast<int64_t>(field.balls.size()) != state.range(0)) state.SkipWithError("the field holds fewer balls");
    engine::Engine e;
    engine::Scene& scene = e.scene();
    for (const Box& b : field.boxes) {
        engine::GameObject& block = scene.CreateObject("block");
        block.transform().SetPosition(engine::Vector2{b.x, b.y});
        block.AddComponent<engine::BoxCollider2D>().SetSize({2 * b.halfWidth, 2 * b.halfHeight});
    }
    for (const BallStart& s : field.balls) {
        engine::GameObject& ball = scene.CreateObject("ball");
        ball.SetTag("Ball");
        ball.transform().SetPosition(engine::Vector2{s.x, s.y});
        auto& rb = ball.AddComponent<engine::Rigidbody2D>();
        rb.SetGravityScale(0.0f);
        rb.SetVelocity({s.vx, s.vy});
        auto& circle = ball.AddComponent<engine::CircleCollider2D>();
        circle.SetRadius(kBallRadius);
        circle.SetMaterial({0.0f, 1.0f});
        ball.AddComponent<BenchBall>();
    }
    // Three seconds first, so that the routines waiting are as many as they will stay.
    for (int i = 0; i < 180; ++i) e.Step();
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) e.Step();
        benchmark::ClobberMemory();
    }
    state.counters["balls"] = static_cast<double>(field.balls.size());
    state.counters["pending"] = static_cast<double>(scene.scheduler().pendingCount());
    state.counters["touching"] = static_cast<double>(e.physics().touchingPairs());
    // Seconds per frame (shown with a unit prefix: "2.5m" is 2.5 ms).
    state.counters["frame_time"] = benchmark::Counter(static_cast<double>(state.iterations()) * 60.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
