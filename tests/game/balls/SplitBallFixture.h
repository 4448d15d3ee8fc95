/*
 * Gives each test a fresh engine with a save manager and game manager in the scene, then builds
 * balls on demand from code. SpawnBall runs the ball template, whose builder BuildBall reads
 * splitTurns, splitOffset and the boost-hit templates as they stand at that moment, so a test
 * changes them before it spawns. The template also points back at itself, so the children of a
 * split come out of the same builder with colliders, effects and split points of their own. Phase
 * ends show up in the shared buster counters, and time moves only when a test steps the engine.
 */
#pragma once
// A ball template with everything phasing and splitting use: the three colliders, a phase
// effect, a phase-end buster that counts itself, five boost modes, and split points set on a
// split direction controller. No gravity in the world, so a ball stays where it is put.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/balls/Ball.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace game::testing {

using namespace engine;

class SplitBallTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = engine.scene();
        scene.BeginBuild();
        scene.CreateObject("Save").AddComponent<SaveManager>();
        controller = &scene.CreateObject("Game").AddComponent<GameManager>();
        // Runs inside the build and before boostHits is filled, so an override can add scene
        // objects but must not spawn a ball here: BuildBall indexes five entries of that list.
        AddToScene(scene);
        scene.EndBuild();
        engine.physics().SetGravity(Vector2(0.0f, 0.0f));
        for (int k = 0; k < 5; ++k)
            boostHits.push_back(std::make_unique<Template>(Template{"Boost Hit " + std::to_string(k + 1), {}}));
        engine.Step();
    }

    /// What a derived fixture adds to the scene before the controller's first frame.
    virtual void AddToScene(Scene& scene) { (void)scene; }

    Ball& SpawnBall(Vector2 at = {0.0f, 0.0f}) { return *engine.scene().Spawn(ballTemplate, at).GetComponent<Ball>(); }
    // A ball that has split is still listed until the frame ends: right after a four-point split
    // this holds five balls, and four after the next step.
    std::vector<Ball*> Balls() { return engine.scene().FindObjectsOfType<Ball>(); }
    /// Steps frames while `going` holds, at most ten seconds; true if it stopped holding.
    bool StepWhile(const std::function<bool()>& going) {
        // The condition is tested before each step, so one that is already false costs no frame.
        // The check after the loop catches a condition that stops holding on the 600th step.
        for (int i = 0; i < 600; ++i) {
            if (!going()) return true;
            engine.Step();
        }
        return !going();
    }
    static ParticleSystem& PhaseEffect(const Ball& ball) { return *ball.phaseEffect; }
    static bool Playing(const ParticleSystem& effect) { return effect.IsPlaying(); }

    /// Directions of the split points, degrees from straight up (counter-clockwise).
    std::vector<float> splitTurns{45.0f, 135.0f, -135.0f, -45.0f};
    // Distance of each split point from the ball's centre. With a turn of 45 degrees, (0, 0.3)
    // becomes about (-0.21, 0.21), up and to the left.
    float splitOffset = 0.3f;

    engine::Engine engine;
    GameManager* controller = nullptr;
    // Counts busters spawned, not those still in the scene, so it never drops when one is
    // destroyed; tests compare it with an earlier reading.
    int busters = 0;
    std::vector<Vector2> busterAt;
    Template defaultHit{"Default Hit", {}};
    Template buster{"Buster", [this](GameObject& root) {
                        ++busters;
                        // The root already stands at its spawn point when the builder runs, so
                        // this records where the phase ended.
                        busterAt.push_back(root.transform().position().xy());
                    }};
    // Held by pointer so that each template keeps its address while the list grows; the boost
    // modes store raw pointers to them.
    std::vector<std::unique_ptr<Template>> boostHits;
    Template ballTemplate{"Ball", [this](GameObject& root) { BuildBall(root); }};

    void BuildBall(GameObject& root) {
        Scene& scene = root.scene();
        root.SetTag("Ball");
        auto& body = root.AddComponent<Rigidbody2D>();
        body.SetGravityScale(0.0f);
        body.SetMass(1.0f);
        auto& sprite = root.AddComponent<SpriteRenderer>();
        auto& colourTrail = root.AddComponent<TrailRenderer>();
        auto& lookTrail = root.AddComponent<TrailRenderer>();

        GameObject& colliderObject = scene.CreateObject("Ball Collider", &root.transform());
        colliderObject.SetTag("Ball");
        auto& regular = colliderObject.AddComponent<CircleCollider2D>();
        regular.SetRadius(0.15f);
        auto& trigger = colliderObject.AddComponent<CircleCollider2D>();
        trigger.SetRadius(0.15f);
        trigger.SetTrigger(true);
        // Regular on, trigger and wall off is the state of a ball that is not phasing, and the one
        // it must return to when a phase ends.
        trigger.SetEnabled(false);
        GameObject& wallObject = scene.CreateObject("Wall Collider", &root.transform());
        wallObject.SetTag("Ball Wall Collider");
        auto& wall = wallObject.AddComponent<CircleCollider2D>();
        wall.SetRadius(0.15f);
        wall.SetEnabled(false);

        auto& phase = scene.CreateObject("Phase Effect", &root.transform()).AddComponent<ParticleSystem>();
        // Not started on awake and looping, so whether it plays reflects what the ball's code last
        // did, not an effect that began or ran out by itself.
        phase.playOnAwake = false;
        phase.burstCount = 0;
        phase.looping = true;
        phase.duration = 0.0f;

        GameObject& directions = scene.CreateObject("Split Direction Controller", &root.transform());
        auto& ball = root.AddComponent<Ball>();
        for (float turn : splitTurns) {
            GameObject& point = scene.CreateObject("Split Point", &directions.transform());
            const Rotation r = Rotation::Euler(turn);
            point.transform().SetLocalRotation(r);
            // A local position is not affected by the point's own rotation, so the offset has to
            // be turned separately to lie along the direction the point faces.
            point.transform().SetLocalPosition(Vector3(r.Rotate(Vector2(0.0f, splitOffset))));
            ball.splitPoints.emplace_back(&point);
        }
        ball.rb = &body;
        ball.ballSprite = &sprite;
        ball.trail = &colourTrail;
        ball.ballTrail = &lookTrail;
        ball.regularCollider = &regular;
        ball.triggerCollider = &trigger;
        ball.wallCollider = &wall;
        ball.splitDirectionController = &directions;
        ball.ballTemplate = &ballTemplate;
        ball.phaseEndBuster = &buster;
        ball.phaseEffect = &phase;
        ball.hitEffect = &defaultHit;
        for (int k = 0; k < 5; ++k) {
            auto& glow = scene.CreateObject("Boost Effect", &root.transform()).AddComponent<ParticleSystem>();
            glow.playOnAwake = false;
            glow.burstCount = 0;
            glow.looping = true;
            glow.duration = 0.0f;
            // Each mode differs in every value, so a test can tell which one is active. For k = 2,
            // started with BoostStart(3): damage 3, speed factor 1.5, 4 seconds and colour (0.4,
            // 0.5, 0.6).
            ball.boostModes.push_back(BoostMode{k + 1, 1.0f + 0.25f * static_cast<float>(k), 2.0f + k,
                                                Color(0.2f * k, 0.5f, 1.0f - 0.2f * k, 1.0f),
                                                boostHits[static_cast<size_t>(k)].get(), &glow});
        }
    }
};

}  // namespace game::testing
