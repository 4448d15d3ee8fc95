// Each engine keeps all of its state: two engines stepping on two threads at once end exactly
// where one alone does. The scene moves a collider by hand every frame, so the transforms'
// stamps and touched list, which the physics follows, are in play on both threads.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/Engine.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace physics_test {
namespace {

using namespace engine;

/// Slides its object from side to side by setting its position, as the game moves the puck.
struct Sweeper : Behaviour {
    float phase = 0.0f;
    int contacts = 0;
    void Update() override {
        phase += time().deltaTime();
        transform().SetPosition(Vector2(3.0f * std::sin(phase * 2.0f), -4.0f));
    }
    void OnCollisionEnter2D(const Collision2D&) override { ++contacts; }
};

/// Builds a walled box with balls falling onto a sweeping bar, runs it and describes where
/// everything ended.
std::string RunScene(int frames) {
    Engine e;
    auto wall = [&](Vector2 at, Vector2 size) {
        GameObject& w = e.scene().CreateObject("wall");
        w.transform().SetPosition(at);
        w.AddComponent<BoxCollider2D>().SetSize(size);
    };
    wall({0.0f, -6.0f}, {12.0f, 0.5f});
    wall({-6.0f, 0.0f}, {0.5f, 12.0f});
    wall({6.0f, 0.0f}, {0.5f, 12.0f});
    GameObject& bar = e.scene().CreateObject("bar");
    bar.AddComponent<BoxCollider2D>().SetSize({3.0f, 0.3f});
    Sweeper& sweeper = bar.AddComponent<Sweeper>();
    std::vector<Rigidbody2D*> balls;
    for (int i = 0; i < 40; ++i) {
        GameObject& ball = e.scene().CreateObject("ball");
        ball.transform().SetPosition(
            Vector2(-4.0f + 0.2f * static_cast<float>(i), 2.0f + 0.1f * static_cast<float>(i)));
        auto& rb = ball.AddComponent<Rigidbody2D>();
        auto& circle = ball.AddComponent<CircleCollider2D>();
        circle.SetRadius(0.2f);
        circle.SetMaterial({0.0f, 0.9f});
        balls.push_back(&rb);
    }
    for (int f = 0; f < frames; ++f) e.Step();

    std::string out = "contacts " + std::to_string(sweeper.contacts);
    char buf[64];
    for (const Rigidbody2D* rb : balls) {
        const Vector3 p = rb->transform().position();
        std::snprintf(buf, sizeof buf, " %.6f,%.6f", static_cast<double>(p.x), static_cast<double>(p.y));
        out += buf;
    }
    return out;
}

TEST(TwoEngines, OnTwoThreadsAtOnceEachEndsWhereOneAloneDoes) {
    const int frames = 600;
    const std::string alone = RunScene(frames);
    ASSERT_NE(alone.rfind("contacts 0 ", 0), 0u) << "the balls should have met the bar";

    std::string first, second;
    std::thread a([&] { first = RunScene(frames); });
    std::thread b([&] { second = RunScene(frames); });
    a.join();
    b.join();
    EXPECT_EQ(first, alone);
    EXPECT_EQ(second, alone);
}

}  // namespace
}  // namespace physics_test
