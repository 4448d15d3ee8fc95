#pragma once
// A tiny scene for the physics tests: balls, walls and a behaviour that writes down every
// report it hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"

namespace physics_test {

using namespace engine;

/// Writes down "<kind>:<other object's name>" for each report, and keeps the last collision.
struct Recorder : Behaviour {
    std::vector<std::string> log;
    Collision2D last;
    Collision2D lastEnter;
    Vector2 ownVelocityAtEnter;  // this object's body, as the enter report saw it

    void Note(const char* kind, const GameObject& other) { log.push_back(std::string(kind) + ":" + other.name); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        Note("Enter", *c.gameObject);
        last = lastEnter = c;
        if (auto* rb = gameObject().GetComponentInParent<Rigidbody2D>()) ownVelocityAtEnter = rb->velocity();
    }
    void OnCollisionStay2D(const Collision2D& c) override {
        Note("Stay", *c.gameObject);
        last = c;
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        Note("Exit", *c.gameObject);
        last = c;
    }
    void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter", other.gameObject()); }
    void OnTriggerStay2D(Collider2D& other) override { Note("TriggerStay", other.gameObject()); }
    void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other.gameObject()); }

    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
    bool Heard(const std::string& entry) const { return Count(entry) > 0; }
};

struct PhysicsScene : ::testing::Test {
    Engine e;

    Scene& scene() { return e.scene(); }
    Physics2D& physics() { return e.physics(); }

    /// A dynamic ball without gravity, lively and frictionless unless told otherwise.
    GameObject& Ball(const std::string& name, Vector2 at, Vector2 velocity = {}, float radius = 0.5f) {
        GameObject& ball = scene().CreateObject(name);
        ball.transform().SetPosition(at);
        auto& rb = ball.AddComponent<Rigidbody2D>();
        rb.SetGravityScale(0.0f);
        rb.SetVelocity(velocity);
        auto& circle = ball.AddComponent<CircleCollider2D>();
        circle.SetRadius(radius);
        circle.SetMaterial({0.0f, 1.0f});
        return ball;
    }

    /// A static box.
    GameObject& Wall(const std::string& name, Vector2 at, Vector2 size) {
        GameObject& wall = scene().CreateObject(name);
        wall.transform().SetPosition(at);
        wall.AddComponent<BoxCollider2D>().SetSize(size);
        return wall;
    }

    /// Frames of 1/60 s until `steps` physics steps of 0.02 s have run.
    void Steps(int steps) {
        const float until = e.time.time() + static_cast<float>(steps) * e.time.fixedDeltaTime - 1e-4f;
        while (e.time.time() < until) e.Step();
    }
};

}  // namespace physics_test
