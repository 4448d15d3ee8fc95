// Particle systems and trails, advanced by the engine's frames.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"

namespace engine {
namespace {

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step();
}

TEST(ParticleSystem, PlayOnAwakeBurstsAtTheFirstFramePositionAndEnds) {
    Engine engine;
    GameObject& object = engine.scene().CreateObject("Burst");
    ParticleSystem& ps = object.AddComponent<ParticleSystem>();
    ps.burstCount = 20;
    ps.startLifetime = 0.5f;
    ps.startSpeedMin = ps.startSpeedMax = 0.0f;
    object.transform().SetPosition(Vector3{2.0f, 3.0f, 0.0f});  // set after adding, as templates do
    EXPECT_TRUE(ps.IsPlaying());

    engine.Step();
    ASSERT_EQ(ps.particles().size(), 20u);
    EXPECT_EQ(ps.particles()[0].position, (Vector2{2.0f, 3.0f}));
    Frames(engine, 40);  // 0.68 s: every particle has lived its 0.5 s
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_FALSE(ps.IsPlaying());
}

TEST(ParticleSystem, ContinuousEmissionFollowsTheRateUntilStopped) {
    Engine engine;
    ParticleSystem& ps = engine.scene().CreateObject("Stream").AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.burstCount = 0;
    ps.rateOverTime = 30.0f;
    ps.looping = true;
    ps.duration = 0.0f;
    ps.startLifetime = 10.0f;
    engine.Step();
    EXPECT_FALSE(ps.IsPlaying());

    ps.Play();
    Frames(engine, 60);  // one second
    EXPECT_NEAR(static_cast<int>(ps.particles().size()), 30, 1);
    ps.Stop();
    Frames(engine, 30);
    EXPECT_NEAR(static_cast<int>(ps.particles().size()), 30, 1);
    EXPECT_TRUE(ps.IsPlaying());  // still alive particles
}

// Systems that went quiet are passed over by the frames until something gives them work: a
// burst by hand, or their object coming back while they still had particles out.
TEST(ParticleSystem, AQuietSystemMovesAgainOnceItHasWork) {
    Engine engine;
    GameObject& object = engine.scene().CreateObject("Sparks");
    ParticleSystem& ps = object.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.startLifetime = 0.5f;
    ps.startSpeedMin = ps.startSpeedMax = 1.0f;
    Frames(engine, 5);
    ASSERT_FALSE(ps.IsPlaying());

    ps.Emit(10, engine.random);
    engine.Step();
    ASSERT_EQ(ps.particles().size(), 10u);
    EXPECT_GT(ps.particles()[0].age, 0.0f) << "emitted particles age with the frames";
    object.SetActive(false);
    Frames(engine, 60);
    EXPECT_EQ(ps.particles().size(), 10u) << "held while the object is inactive";
    object.SetActive(true);
    Frames(engine, 40);
    EXPECT_TRUE(ps.particles().empty());

    ps.Play();
    engine.Step();
    EXPECT_EQ(ps.particles().size(), static_cast<size_t>(ps.burstCount));
    engine.scene().Destroy(object);
    Frames(engine, 2);  // the removed system is not advanced again (the sanitizers watch)
}

TEST(ParticleSystem, ColourAndSizeRunOverTheLife) {
    Engine engine;
    ParticleSystem& ps = engine.scene().CreateObject("Fade").AddComponent<ParticleSystem>();
    ps.startColor = Color(1, 0, 0, 1);
    ps.endColor = Color(0, 0, 1, 0);
    ps.startSize = 0.4f;
    ps.endSize = 0.0f;
    ParticleSystem::Particle p;
    p.lifetime = 2.0f;
    p.age = 0.5f;
    const Color c = ps.ColorOf(p);
    EXPECT_FLOAT_EQ(c.r, 0.75f);
    EXPECT_FLOAT_EQ(c.b, 0.25f);
    EXPECT_FLOAT_EQ(c.a, 0.75f);
    EXPECT_FLOAT_EQ(ps.SizeOf(p), 0.3f);
}

TEST(ParticleSystem, EffectsDoNotDrawFromTheGamesGenerator) {
    Engine a, b;
    a.scene().CreateObject("Burst").AddComponent<ParticleSystem>().burstCount = 50;
    a.Step();
    b.Step();
    EXPECT_EQ(a.random.NextU32(), b.random.NextU32());
}

TEST(TrailRenderer, LeavesPointsAsItMovesAndForgetsOldOnes) {
    Engine engine;
    GameObject& object = engine.scene().CreateObject("Ball");
    TrailRenderer& trail = object.AddComponent<TrailRenderer>();
    trail.time = 0.25f;
    trail.minVertexDistance = 0.1f;
    engine.Step();
    ASSERT_EQ(trail.points.size(), 1u);

    // Slower than the spacing: no new point.
    object.transform().SetPosition(Vector3{0.05f, 0.0f, 0.0f});
    engine.Step();
    EXPECT_EQ(trail.points.size(), 1u);
    for (int i = 1; i <= 5; ++i) {
        object.transform().SetPosition(Vector3{0.2f * static_cast<float>(i), 0.0f, 0.0f});
        engine.Step();
    }
    EXPECT_EQ(trail.points.size(), 6u);
    EXPECT_EQ(trail.points.back().position, (Vector2{1.0f, 0.0f}));

    // Standing still, the points age out after their time.
    Frames(engine, 20);
    EXPECT_LE(trail.points.size(), 1u);

    trail.emitting = false;
    trail.Clear();
    Frames(engine, 2);
    EXPECT_TRUE(trail.points.empty());
}

// A run that never draws leaves particles and trails alone, but its animation states still
// move their objects frame for frame as in a drawn run, and the game's numbers are the same.
TEST(RenderSystem, SkippedEffectsTakeNoWorkButAnimationStillMoves) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Slide";
    clip->length = 1.0f;
    AnimationTrack slide;
    slide.property = AnimationTrack::Property::OffsetX;
    slide.keys = {{0.0f, 0.0f}, {1.0f, 2.0f}};
    clip->tracks.push_back(slide);

    struct Run {
        Engine engine;
        GameObject& object = engine.scene().CreateObject("Ball");
        ParticleSystem& sparks = object.AddComponent<ParticleSystem>();
        TrailRenderer& trail = object.AddComponent<TrailRenderer>();
        Animator& animator = object.AddComponent<Animator>();
        explicit Run(bool skip) {
            if (skip) engine.render().SkipEffects();
            sparks.rateOverTime = 20.0f;
            sparks.looping = true;
            sparks.duration = 0.0f;
        }
    };
    Run drawn(false), skipped(true);
    for (Run* run : {&drawn, &skipped}) {
        run->animator.AddState(clip);
        run->animator.Play("Slide");
    }
    for (int frame = 0; frame < 70; ++frame) {
        drawn.engine.Step();
        skipped.engine.Step();
        ASSERT_EQ(skipped.object.transform().position(), drawn.object.transform().position()) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(skipped.object.transform().position().x, 2.0f);
    EXPECT_FALSE(drawn.sparks.particles().empty());
    EXPECT_FALSE(drawn.trail.points.empty());
    EXPECT_TRUE(skipped.sparks.particles().empty());
    EXPECT_TRUE(skipped.trail.points.empty());
    EXPECT_EQ(skipped.engine.random.NextU32(), drawn.engine.random.NextU32());
}

}  // namespace
}  // namespace engine
