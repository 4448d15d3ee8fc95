// Particle systems and trails, advanced by the engine's frames.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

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
TEST(ParticleSystem, AShareBelowOneEmitsFewerFromBurstsAndRatesButNeverABurstOfNone) {
    const struct {
        int burst;
        float rate;
        float share;
        size_t afterOneSecond;
    } cases[] = {
        {20, 0.0f, 1.0f, 20}, {20, 0.0f, 0.35f, 7}, {2, 0.0f, 0.1f, 1}, {0, 60.0f, 0.5f, 30}, {0, 60.0f, 0.0f, 0},
    };
    for (const auto& c : cases) {
        Engine engine;
        engine.render().particleShare = c.share;
        ParticleSystem& ps = engine.scene().CreateObject("Burst").AddComponent<ParticleSystem>();
        ps.burstCount = c.burst;
        ps.rateOverTime = c.rate;
        ps.duration = 2.0f;
        ps.startLifetime = 5.0f;
        Frames(engine, 60);
        EXPECT_NEAR(static_cast<double>(ps.particles().size()), static_cast<double>(c.afterOneSecond), 1.0)
            << c.burst << " a burst, " << c.rate << " a second, share " << c.share;
    }
}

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

/// Where a trail's points are and how old they are, oldest first.
struct TrailState {
    std::vector<Vector2> positions;
    std::vector<float> ages;
};

TrailState StateOf(const TrailRenderer& trail) {
    TrailState state;
    for (const TrailRenderer::Point& p : trail.points) {
        state.positions.push_back(p.position);
        state.ages.push_back(p.age);
    }
    return state;
}

/// A trail on a ball (a child of a rack) that moves a fifth of a unit each frame, so that
/// every frame it is on leaves a point.
struct MovingTrail {
    Engine engine;
    GameObject& rack = engine.scene().CreateObject("Rack");
    GameObject& ball = engine.scene().CreateObject("Ball", &rack.transform());
    TrailRenderer& trail = AddTrail(ball);
    int step = 0;

    static TrailRenderer& AddTrail(GameObject& object) {
        TrailRenderer& t = object.AddComponent<TrailRenderer>();
        t.time = 10.0f;
        t.minVertexDistance = 0.1f;
        return t;
    }
    void MoveFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ball.transform().SetPosition(Vector3{0.2f * static_cast<float>(step++), 0.0f, 0.0f});
            engine.Step();
        }
    }
    float frameTime() const { return engine.time.deltaTime(); }
};

struct PauseCase {
    const char* name;
    void (*off)(MovingTrail& m);
    void (*on)(MovingTrail& m);
    int framesOff;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class TrailPause : public ::testing::TestWithParam<PauseCase> {};

// While its trail is off or its object inactive a trail keeps its points as they were; back
// on, they age from where they stopped and new ones follow.
TEST_P(TrailPause, PointsStandStillWhileOffAndAgeOnceBack) {
    const PauseCase& c = GetParam();
    MovingTrail m;
    m.MoveFrames(3);
    const TrailState before = StateOf(m.trail);
    ASSERT_EQ(before.ages.size(), 3u);

    c.off(m);
    m.MoveFrames(c.framesOff);
    const TrailState off = StateOf(m.trail);
    EXPECT_EQ(off.positions, before.positions);
    EXPECT_EQ(off.ages, before.ages);

    c.on(m);
    m.MoveFrames(1);
    const TrailState after = StateOf(m.trail);
    ASSERT_EQ(after.ages.size(), 4u);
    const float dt = m.frameTime();
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(after.ages[i], static_cast<float>(3 - i) * dt) << "point " << i;
    EXPECT_EQ(after.positions.back(), (Vector2{0.2f * static_cast<float>(m.step - 1), 0.0f}));
}

const PauseCase kPauses[] = {
    {"TrailDisabled", [](MovingTrail& m) { m.trail.SetEnabled(false); },
     [](MovingTrail& m) { m.trail.SetEnabled(true); }, 5},
    {"ObjectInactive", [](MovingTrail& m) { m.ball.SetActive(false); }, [](MovingTrail& m) { m.ball.SetActive(true); },
     5},
    {"ParentInactive", [](MovingTrail& m) { m.rack.SetActive(false); }, [](MovingTrail& m) { m.rack.SetActive(true); },
     5},
    // Off while the object is inactive too, then both back between two frames.
    {"DisabledOnAnInactiveObject",
     [](MovingTrail& m) {
         m.ball.SetActive(false);
         m.trail.SetEnabled(false);
     },
     [](MovingTrail& m) {
         m.ball.SetActive(true);
         m.trail.SetEnabled(true);
     },
     5},
    // Off and on again before the next frame: no frame is missed, and none counted twice.
    {"OffAndOnBetweenFrames",
     [](MovingTrail& m) {
         m.ball.SetActive(false);
         m.ball.SetActive(true);
         m.trail.SetEnabled(false);
         m.trail.SetEnabled(true);
     },
     [](MovingTrail&) {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Ways, TrailPause, ::testing::ValuesIn(kPauses),
                         [](const ::testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

TEST(TrailRenderer, AddedToAnInactiveObjectStartsWhenItIsActivated) {
    MovingTrail m;
    GameObject& late = m.engine.scene().CreateObject("Late Ball");
    late.SetActive(false);
    TrailRenderer& trail = MovingTrail::AddTrail(late);
    m.MoveFrames(3);
    EXPECT_TRUE(StateOf(trail).ages.empty());

    late.transform().SetPosition(Vector3{0.0f, 1.0f, 0.0f});
    late.SetActive(true);
    m.MoveFrames(1);
    const TrailState state = StateOf(trail);
    ASSERT_EQ(state.ages.size(), 1u);
    EXPECT_EQ(state.ages[0], 0.0f);
    EXPECT_EQ(state.positions[0], (Vector2{0.0f, 1.0f}));
    m.MoveFrames(1);
    ASSERT_EQ(StateOf(trail).ages.size(), 1u);
    EXPECT_FLOAT_EQ(StateOf(trail).ages[0], m.frameTime());
}

/// Switches its object off and on again while the object is being removed, after the trail
/// before it has already left.
struct FlickerOnLeaving : Component {
    void OnDetaching() override {
        gameObject().SetActive(false);
        gameObject().SetActive(true);
    }
};

// Trails leave with their objects, whether on, off or woken again on the way out, and those
// left keep moving.
TEST(TrailRenderer, RemovedTrailsLeaveTheFramesAndTheRestMoveOn) {
    MovingTrail m;
    GameObject& on = m.engine.scene().CreateObject("On");
    MovingTrail::AddTrail(on);
    GameObject& off = m.engine.scene().CreateObject("Off");
    MovingTrail::AddTrail(off).SetEnabled(false);
    GameObject& flicker = m.engine.scene().CreateObject("Flicker");
    MovingTrail::AddTrail(flicker);
    flicker.AddComponent<FlickerOnLeaving>();
    m.MoveFrames(2);

    for (GameObject* o : {&on, &off, &flicker}) m.engine.scene().Destroy(*o);
    m.MoveFrames(3);
    const TrailState state = StateOf(m.trail);
    ASSERT_EQ(state.ages.size(), 5u);
    EXPECT_FLOAT_EQ(state.ages.front(), 4.0f * m.frameTime());
    EXPECT_EQ(state.positions.back(), (Vector2{0.8f, 0.0f}));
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
