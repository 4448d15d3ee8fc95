// Ball motion and contacts, and its boosts: the speed limit, the puck-hit classification, the
// contact rules, the stuck-ball nudge, the sideways kick, boost replacement and ending, the look
// and the magnet.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/balls/Ball.h"
#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/CaseName.h"

namespace {

using namespace game;
using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collision2D;
using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Rigidbody2D;
using engine::Template;
using engine::Vector2;
using engine::Vector3;

// The length of one engine step, used as the slack in the time checks: an event due at a given
// moment can show up a frame or more later.
constexpr float kFrame = 1.0f / 60.0f;

// The boost ladder of the test ball: colours with alphas other than 1 and 0.5, so the two
// trail rules can be told apart.
const Color kModeColors[] = {
    Color(0.9f, 0.9f, 0.9f, 0.8f), Color(0.1f, 0.8f, 1.0f, 0.8f), Color(1.0f, 0.9f, 0.2f, 0.8f),
    Color(1.0f, 0.5f, 0.1f, 0.8f), Color(1.0f, 0.1f, 0.4f, 0.8f),
};

// The world each test plays in: an engine, the two managers and a template that builds a ball from
// the tunables below. The template reads them when a ball is spawned, so a test has to change them
// before SpawnBall; balls already spawned keep their old values.
struct BallWorld : ::testing::Test {
    Engine e;
    GameManager* controller = nullptr;

    // Tunables of the test ball template.
    float templateMaxVelocity = 5.0f;
    // With no gravity and no drag a velocity set by a test stays as it is until a limit, a contact
    // or the end of a boost changes it.
    float templateGravity = 0.0f;
    float templateDrag = 0.0f;
    float templateMinXVelocity = 0.01f;
    // Zero leaves the sideways kick out, so a ball held still or bouncing straight up and down in
    // the other tests is not pushed aside.
    float templateMaxStraightTime = 0.0f;
    // Entry k belongs to mode k + 1. The times all differ, so the time left on a ball tells which
    // boost it was given.
    float boostTimes[5] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f};

    std::map<std::string, int> spawned;  // effect spawns by template name
    Template defaultHit{"Default Hit", [this](GameObject&) { ++spawned["Default Hit"]; }};
    Template shieldHit{"Shield Hit", [this](GameObject&) { ++spawned["Shield Hit"]; }};
    std::vector<std::unique_ptr<Template>> boostHits;
    Template ballTemplate{"Ball", [this](GameObject& root) { BuildBall(root); }};

    void SetUp() override {
        // The boost effects have to exist before the first ball is spawned, because BuildBall
        // hands out pointers to them. Each lambda keeps its own copy of the name, which outlives
        // this loop.
        for (int k = 0; k < 5; ++k) {
            const std::string name = "Boost Hit " + std::to_string(k + 1);
            boostHits.push_back(
                std::make_unique<Template>(Template{name, [this, name](GameObject&) { ++spawned[name]; }}));
        }
        e.scene().CreateObject("Save").AddComponent<SaveManager>();
        controller = &e.scene().CreateObject("Game").AddComponent<GameManager>();
        // World gravity is off as well, so the gravity scale of 0.5 that a ball has after a boost
        // does not disturb the speeds measured then.
        e.physics().SetGravity(Vector2(0.0f, 0.0f));
    }

    // Puts body, sprites, trails and sound on the root and the colliders on children, then wires
    // them into the ball by hand. A new part that the ball needs must be wired here too.
    void BuildBall(GameObject& root) {
        auto& scene = root.scene();
        root.SetTag("Ball");
        auto& body = root.AddComponent<Rigidbody2D>();
        body.SetGravityScale(templateGravity);
        body.SetDrag(templateDrag);
        body.SetMass(1.0f);
        auto& sprite = root.AddComponent<engine::SpriteRenderer>();
        sprite.color = Color(0.3f, 0.3f, 0.3f, 1.0f);  // unlike entry 0, to see the boost end restore it
        auto& colourTrail = root.AddComponent<engine::TrailRenderer>();
        auto& lookTrail = root.AddComponent<engine::TrailRenderer>();
        auto& sound = root.AddComponent<engine::AudioSource>();

        GameObject& colliderObject = scene.CreateObject("Ball Collider", &root.transform());
        colliderObject.SetTag("Ball");
        auto& regular = colliderObject.AddComponent<CircleCollider2D>();
        regular.SetRadius(0.15f);
        regular.SetMaterial(engine::PhysicsMaterial2D{0.0f, 1.0f});
        auto& trigger = colliderObject.AddComponent<CircleCollider2D>();
        trigger.SetRadius(0.15f);
        trigger.SetTrigger(true);
        // The trigger and the wall collider start switched off, so real contacts go through the
        // regular collider alone.
        trigger.SetEnabled(false);
        GameObject& wallObject = scene.CreateObject("Wall Collider", &root.transform());
        wallObject.SetTag("Ball Wall Collider");
        auto& wall = wallObject.AddComponent<CircleCollider2D>();
        wall.SetRadius(0.15f);
        wall.SetEnabled(false);

        GameObject& magnet = scene.CreateObject("Magnet", &root.transform());
        // Hidden from the start, so that a visible magnet can only have been switched on later.
        magnet.SetActive(false);
        GameObject& controllerObject = scene.CreateObject("Split Direction Controller", &root.transform());

        auto& ball = root.AddComponent<Ball>();
        ball.rb = &body;
        ball.ballSprite = &sprite;
        ball.trail = &colourTrail;
        ball.ballTrail = &lookTrail;
        ball.regularCollider = &regular;
        ball.triggerCollider = &trigger;
        ball.wallCollider = &wall;
        ball.splitDirectionController = &controllerObject;
        ball.shieldHitEffect = &shieldHit;
        ball.hitEffect = &defaultHit;
        ball.maxVelocity = templateMaxVelocity;
        ball.minXVelocity = templateMinXVelocity;
        ball.maxStraightTime = templateMaxStraightTime;
        ball.endGameMagnetGraphic = &magnet;
        ball.puckHitSound = &sound;
        for (int k = 0; k < 5; ++k) {
            auto& glow = scene.CreateObject("Boost Effect", &root.transform()).AddComponent<ParticleSystem>();
            // An effect that started by itself would make IsPlaying true without a boost.
            glow.playOnAwake = false;
            glow.burstCount = 0;  // no particles: IsPlaying then says only whether it plays
            glow.rateOverTime = 0.0f;
            glow.looping = true;
            glow.duration = 0.0f;
            // The multipliers run 1, 1.25, 1.5, 1.75 and 2, which on the base limit of 7 give 7,
            // 8.75, 10.5, 12.25 and 14. The mode number counts from 1, while its place in the list
            // counts from 0.
            ball.boostModes.push_back(Ball::BoostMode{k + 1, 1.0f + 0.25f * static_cast<float>(k), boostTimes[k],
                                                      kModeColors[k], boostHits[static_cast<size_t>(k)].get(), &glow});
        }
    }

    // Spawns without running a frame. Most tests step once afterwards so that the ball's
    // first-frame set-up is over before they change it; a few act before that step on purpose.
    Ball& SpawnBall(Vector3 at = {0.0f, 0.0f, 0.0f}) {
        GameObject& object = e.scene().Spawn(ballTemplate, at);
        return *object.GetComponent<Ball>();
    }

    static Rigidbody2D& Body(Ball& ball) { return *ball.rb; }

    // A collider to be touched, on an object of its own with the given tag.
    GameObject& Touchable(const std::string& tag, Vector3 at = {0.0f, 1.0f, 0.0f}) {
        GameObject& object = e.scene().CreateObject(tag);
        object.SetTag(tag);
        object.transform().SetPosition(at);
        // The box reaches 0.3 to each side of its position, which the distances in the bounce
        // tests rest on.
        object.AddComponent<BoxCollider2D>().SetSize(Vector2(0.6f, 0.6f));
        return object;
    }

    // A contact made by hand and passed straight to the ball's handlers, so a test needs no real
    // collision. The normal points down, as when the ball touches the underside of something above
    // it. The object must already have its collider.
    static Collision2D ContactWith(GameObject& other, Vector2 point = {0.0f, 0.5f}) {
        Collision2D c;
        c.collider = other.GetComponent<engine::Collider2D>();
        c.gameObject = &other;
        c.contacts.push_back(engine::ContactPoint2D{point, Vector2(0.0f, -1.0f)});
        return c;
    }
};

// ---- speed limit ----

TEST_F(BallWorld, TheTemplateLimitHoldsUntilTheFirstBoostEndsAndSevenAfterIt) {
    Ball& ball = SpawnBall();
    e.Step();
    // One over the template's limit of 5, which is still in force because no boost has ended yet.
    Body(ball).SetVelocity(Vector2(6.0f, 0.0f));
    e.Step();
    EXPECT_NEAR(Body(ball).velocity().magnitude(), 5.0f, 1e-4f);

    ball.BoostStart(1);  // 1 s at 7 × 1
    // The boost takes about 60 frames; the cap of 70 makes one that never ends fail the check
    // below instead of looping forever.
    for (int i = 0; i < 70 && ball.boosted(); ++i) e.Step();
    ASSERT_FALSE(ball.boosted());

    // Resting again, with drag 0.4: the limit is now 7, not the template's 5.
    Body(ball).SetVelocity(Vector2(0.0f, 7.5f));
    e.Step();
    // The limit has to have the last word in a frame: if drag of 0.4 acted on the limited speed
    // afterwards, this would read about 6.95.
    EXPECT_NEAR(Body(ball).velocity().y, 7.0f, 1e-4f);
    EXPECT_NEAR(Body(ball).velocity().x, 0.0f, 1e-5f);
    Body(ball).SetVelocity(Vector2(6.9f, 0.0f));
    e.Step();
    // One frame of drag takes about 6.9 × 0.4 / 60 = 0.046 off, which leaves roughly 6.85.
    EXPECT_GT(Body(ball).velocity().x, 6.8f) << "a ball under the limit is only slowed by drag";
    EXPECT_LT(Body(ball).velocity().x, 6.9f);
}

TEST_F(BallWorld, TheLimitKeepsTheDirection) {
    Ball& ball = SpawnBall();
    e.Step();
    Body(ball).SetVelocity(Vector2(-6.0f, 8.0f));  // 10 along (-0.6, 0.8)
    e.Step();
    // The whole vector is scaled by 5 / 10. Limiting each axis by itself would give (-5, 5) and
    // turn the ball.
    EXPECT_NEAR(Body(ball).velocity().x, -3.0f, 1e-4f);
    EXPECT_NEAR(Body(ball).velocity().y, 4.0f, 1e-4f);
}

TEST_F(BallWorld, ABoostedLimitIsSevenTimesTheMultiplierWhateverTheTemplateSaid) {
    templateMaxVelocity = 3.0f;
    Ball& ball = SpawnBall();
    e.Step();
    ball.BoostStart(5);  // multiplier 2
    // 7 × 2, and not the template's 3 × 2 = 6.
    EXPECT_FLOAT_EQ(ball.maxVelocity, 14.0f);
    Body(ball).SetVelocity(Vector2(20.0f, 0.0f));
    e.Step();
    EXPECT_NEAR(Body(ball).velocity().magnitude(), 14.0f, 1e-3f);
}

// ---- puck hits ----

struct PuckHitCase {
    // The speed the ball has at the moment its contact handler runs.
    float reboundSpeed;
    // Counted from 1, unlike the ball's own index, hence the c.mode - 1 in the checks.
    int mode;
    float volume;
};

class BallPuckHitTest : public BallWorld, public ::testing::WithParamInterface<PuckHitCase> {};

TEST_P(BallPuckHitTest, TheReboundSpeedPicksTheModeAndTheVolume) {
    const PuckHitCase& c = GetParam();
    Ball& ball = SpawnBall();
    e.Step();
    GameObject& puck = Touchable("Puck");
    // No step comes between setting the speed and the contact, or the ball's limit of 5 would cut
    // the faster cases down before they are classified. Calling the handler directly also keeps
    // 19.99 and 20 exactly as given.
    Body(ball).SetVelocity(Vector2(0.0f, c.reboundSpeed));
    ball.OnCollisionEnter2D(ContactWith(puck));
    EXPECT_TRUE(ball.boosted());
    EXPECT_EQ(ball.currentBoostModeIndex(), c.mode - 1);
    EXPECT_FLOAT_EQ(ball.puckHitSound->volume, c.volume);
    EXPECT_EQ(ball.damage, c.mode);
    EXPECT_FLOAT_EQ(ball.boostTimeLeft(), boostTimes[c.mode - 1]);
    // Asking for a missing name with [] would add it to the map, so the size is the check that
    // nothing was spawned under any name.
    EXPECT_EQ(spawned.size(), 0u) << "a puck contact leaves no hit effect";
}

// Each threshold is tried just below and exactly on it: 20, 30, 40 and 60 already belong to the
// stronger mode. 0 and 150 stand for the two ends, and the volume rises by 0.2 with each mode.
INSTANTIATE_TEST_SUITE_P(Thresholds, BallPuckHitTest,
                         ::testing::Values(PuckHitCase{0.0f, 1, 0.2f}, PuckHitCase{19.99f, 1, 0.2f},
                                           PuckHitCase{20.0f, 2, 0.4f}, PuckHitCase{29.99f, 2, 0.4f},
                                           PuckHitCase{30.0f, 3, 0.6f}, PuckHitCase{39.99f, 3, 0.6f},
                                           PuckHitCase{40.0f, 4, 0.8f}, PuckHitCase{59.99f, 4, 0.8f},
                                           PuckHitCase{60.0f, 5, 1.0f}, PuckHitCase{150.0f, 5, 1.0f}),
                         [](const auto& info) { return "Speed" + test_names::Part(info.param.reboundSpeed); });

// ---- block, shield and wall contacts ----

TEST_F(BallWorld, ABlockContactLeavesTheHitEffectAndDealsTheBallsDamage) {
    Ball& ball = SpawnBall();
    e.Step();
    // The block's collider sits on a child; the block is found up its parents.
    GameObject& blockRoot = e.scene().CreateObject("Block Root");
    auto& block = blockRoot.AddComponent<Block>();
    // No step follows in this test, because the block's set-up would choose a starting health of
    // its own and overwrite this one.
    block.health = 5.0f;
    GameObject& piece = Touchable("Block");
    piece.transform().SetParent(&blockRoot.transform());
    ball.damage = 2;
    ball.OnCollisionEnter2D(ContactWith(piece));
    // 5 less the ball's damage of 2, so the damage is read from the ball and is not a fixed 1.
    EXPECT_EQ(block.health, 3.0f);
    EXPECT_EQ(block.directHits(), 1);
    EXPECT_EQ(spawned["Default Hit"], 1);
    EXPECT_EQ(spawned["Shield Hit"], 0);
}

TEST_F(BallWorld, AShieldContactLeavesBothEffectsAndNoDamage) {
    Ball& ball = SpawnBall();
    e.Step();
    GameObject& blockRoot = e.scene().CreateObject("Block Root");
    auto& block = blockRoot.AddComponent<Block>();
    block.health = 5.0f;
    GameObject& shield = Touchable("Shield");
    // The shield hangs under a real block, so a search up the parents would find something to
    // damage. That the health stays at 5 shows that the tag decides.
    shield.transform().SetParent(&blockRoot.transform());
    ball.OnCollisionEnter2D(ContactWith(shield));
    EXPECT_EQ(block.health, 5.0f);
    EXPECT_EQ(spawned["Default Hit"], 1);
    EXPECT_EQ(spawned["Shield Hit"], 1);
}

TEST_F(BallWorld, ABlockTaggedColliderWithoutABlockStillGetsTheEffect) {
    Ball& ball = SpawnBall();
    e.Step();
    GameObject& loose = Touchable("Block");
    // The search up the parents finds no block here, and the handler has to get through that and
    // still leave the effect.
    ball.OnCollisionEnter2D(ContactWith(loose));
    EXPECT_EQ(spawned["Default Hit"], 1);
}

TEST_F(BallWorld, ARealBounceOffABlockDamagesItOnce) {
    Ball& ball = SpawnBall(Vector3(0.0f, 0.0f, 0.0f));
    GameObject& blockObject = Touchable("Block", Vector3(0.0f, 1.5f, 0.0f));
    auto& block = blockObject.AddComponent<Block>();
    e.Step();
    block.health = 5.0f;  // after its set-up, which chose a starting health
    Body(ball).SetVelocity(Vector2(0.0f, 4.0f));
    // The ball's top edge starts at 0.15 and the block's underside is at 1.5 - 0.3 = 1.2. At 4
    // units a second the gap of 1.05 takes about 16 frames, and the rest of the 40 would reveal a
    // second hit.
    for (int i = 0; i < 40; ++i) e.Step();
    EXPECT_EQ(block.health, 4.0f);
    EXPECT_EQ(spawned["Default Hit"], 1);
    EXPECT_LT(Body(ball).velocity().y, 0.0f) << "the ball came back down";
}

TEST_F(BallWorld, APhasingTriggerThatEntersABlockDamagesItAndLeavesTheEffectAtTheBall) {
    Ball& ball = SpawnBall(Vector3(0.5f, 0.25f, 0.0f));
    e.Step();
    GameObject& blockObject = Touchable("Block");
    auto& block = blockObject.AddComponent<Block>();
    block.health = 5.0f;
    // Called directly, since the ball's trigger collider is switched off here. The damage is the
    // resting 1, so 5 becomes 4.
    ball.OnTriggerEnter2D(*blockObject.GetComponent<engine::Collider2D>());
    EXPECT_EQ(block.health, 4.0f);
    EXPECT_EQ(spawned["Default Hit"], 1);
    GameObject& other = Touchable("Wall");
    ball.OnTriggerEnter2D(*other.GetComponent<engine::Collider2D>());
    EXPECT_EQ(spawned["Default Hit"], 1) << "only blocks count";
}

// ---- the stuck-ball nudge ----

// Holds the ball still against a block, frame after frame, and notes when it is pushed up.
struct NudgeRun {
    // Engine times in seconds, read just after the step in which the push showed.
    std::vector<float> nudgeTimes;
};

// Feeds the ball the same contact before each step, as physics would for a ball lying on a block,
// and stops it again after each one. The ball therefore never gets away, however often it is
// pushed.
NudgeRun HoldAgainstBlock(BallWorld& world, Ball& ball, GameObject& block, float seconds) {
    NudgeRun run;
    const Collision2D touch = BallWorld::ContactWith(block);
    // Adding a half rounds to the nearest frame, so a product a hair under a whole number does not
    // lose one.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
        ball.OnCollisionStay2D(touch);
        world.e.Step();
        Rigidbody2D& body = *ball.rb;
        // A push gives the resting ball a speed of 2, so 1 separates it clearly from no push.
        if (body.velocity().y > 1.0f) run.nudgeTimes.push_back(world.e.time.time());
        // Without this the speed from one push would carry over and be noted again on the next
        // frame, and the ball would no longer count as sinking.
        body.SetVelocity(Vector2(0.0f, 0.0f));
    }
    return run;
}

TEST_F(BallWorld, AStuckBallIsPushedUpOncePerSecondOnceFoundSinking) {
    Ball& ball = SpawnBall();
    GameObject& block = Touchable("Block");
    // Seven seconds leave room for pushes at about 3, 4, 5 and 6 seconds, enough for several gaps
    // to measure.
    const NudgeRun run = HoldAgainstBlock(*this, ball, block, 7.0f);
    ASSERT_GE(run.nudgeTimes.size(), 3u);
    // The first check needs three seconds of samples.
    EXPECT_GE(run.nudgeTimes.front(), 3.0f);
    EXPECT_LE(run.nudgeTimes.front(), 3.0f + 3 * kFrame);
    for (size_t i = 1; i < run.nudgeTimes.size(); ++i) {
        const float gap = run.nudgeTimes[i] - run.nudgeTimes[i - 1];
        // The thousandth allows for rounding in the summed frame times. The upper bound lets a
        // push come up to two frames late.
        EXPECT_GE(gap, 1.0f - 1e-3f);
        EXPECT_LE(gap, 1.0f + 2 * kFrame);
    }
}

TEST_F(BallWorld, TheNudgeIsAnUpwardImpulseOfTwo) {
    Ball& ball = SpawnBall();
    GameObject& block = Touchable("Block");
    // Long enough for the first check at three seconds and its push, but too short for the next
    // push a second later.
    HoldAgainstBlock(*this, ball, block, 3.5f);
    ASSERT_TRUE(ball.sinking());
    // Wait out the cooldown with the contact gone, then touch again for one frame.
    ball.OnCollisionExit2D(ContactWith(block));
    // 70 frames outlast the cooldown of one second. The ball lies still meanwhile, so it goes on
    // counting as sinking.
    for (int i = 0; i < 70; ++i) e.Step();
    // From rest, the speed after the next step is the impulse alone: 2 / 1 = 2.
    Body(ball).SetVelocity(Vector2(0.0f, 0.0f));
    ball.OnCollisionStay2D(ContactWith(block));
    e.Step();
    EXPECT_NEAR(Body(ball).velocity().y, 2.0f, 1e-3f);  // mass 1
}

TEST_F(BallWorld, NoNudgeWithoutAContactOrWhileBoosted) {
    Ball& ball = SpawnBall();
    GameObject& block = Touchable("Block");
    // Sinking, but never touching: never pushed.
    for (int i = 0; i < 5 * 60; ++i) {
        // Longer than the three seconds the first check needs, so the ball is found sinking while
        // no contact is ever reported to it.
        e.Step();
        ASSERT_LT(Body(ball).velocity().y, 1.0f);
        Body(ball).SetVelocity(Vector2(0.0f, 0.0f));
    }
    ASSERT_TRUE(ball.sinking());
    // Touching, but boosted for longer than the run.
    boostTimes[0] = 100.0f;
    // A new ball is needed, as the first one was built with the old boost time of one second. It
    // stands a unit aside so that the two do not touch.
    Ball& boosted = SpawnBall(Vector3(1.0f, 0.0f, 0.0f));
    e.Step();
    boosted.BoostStart(1);
    const NudgeRun run = HoldAgainstBlock(*this, boosted, block, 5.0f);
    // Still found sinking, so it is the boost that holds the push back and not a missing verdict.
    EXPECT_TRUE(boosted.sinking());
    EXPECT_TRUE(run.nudgeTimes.empty());
}

struct SinkCase {
    const char* name;
    // Kept for the whole run, as nothing in this world slows the ball or bends its path.
    float verticalSpeed;
    bool sinking;
};

class BallSinkTest : public BallWorld, public ::testing::WithParamInterface<SinkCase> {};

TEST_P(BallSinkTest, FourSamplesOverThreeDecideWhetherTheBallIsSinking) {
    const SinkCase& c = GetParam();
    Ball& ball = SpawnBall();
    Body(ball).SetVelocity(Vector2(1.0f, c.verticalSpeed));  // from the first sample on
    // 210 frames, half a second past the three seconds of samples that the first verdict needs.
    // The sideways speed of 1 is there to show that a ball moving along level still counts as
    // sinking.
    for (int i = 0; i < static_cast<int>(3.5f * 60.0f); ++i) e.Step();
    EXPECT_EQ(ball.sinking(), c.sinking);
}

// 4 × 0.004 / 3 = 0.00533, at or above the bar; 4 × 0.0037 / 3 = 0.00493, below it.
INSTANTIATE_TEST_SUITE_P(Sums, BallSinkTest,
                         ::testing::Values(SinkCase{"Falling", -1.0f, true}, SinkCase{"Level", 0.0f, true},
                                           SinkCase{"JustBelowTheBar", 0.0037f, true},
                                           SinkCase{"SumAboveTheBar", 0.004f, false}, SinkCase{"Rising", 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- boosts ----

TEST_F(BallWorld, AGentleHitKeepsTheColourButDropsGravityAndDrag) {
    // Both differ from zero, so the zeros checked below must come from the boost.
    templateGravity = 0.8f;
    templateDrag = 0.3f;
    Ball& ball = SpawnBall();
    e.Step();
    ball.BoostStart(1);
    EXPECT_EQ(Body(ball).gravityScale(), 0.0f);
    EXPECT_EQ(Body(ball).drag(), 0.0f);
    EXPECT_EQ(ball.ballSprite->color, kModeColors[0]);
    EXPECT_FLOAT_EQ(ball.maxVelocity, 7.0f);
    EXPECT_EQ(ball.damage, 1);
    EXPECT_EQ(ball.hitEffect, boostHits[0].get());
}

TEST_F(BallWorld, AWeakerHitReplacesAStrongBoostWithItsFullTime) {
    Ball& ball = SpawnBall();
    e.Step();
    ball.BoostStart(5);
    EXPECT_TRUE(ball.boostModes[4].boostEffect->IsPlaying());
    // Half a second uses up part of the strong boost and leaves about 2.5 of its 3 seconds.
    for (int i = 0; i < 30; ++i) e.Step();
    ball.BoostStart(2);
    EXPECT_FALSE(ball.boostModes[4].boostEffect->IsPlaying());
    EXPECT_TRUE(ball.boostModes[1].boostEffect->IsPlaying());
    // The weaker boost's full 1.5 seconds, neither added to the 2.5 left over nor kept at the
    // longer of the two.
    EXPECT_FLOAT_EQ(ball.boostTimeLeft(), boostTimes[1]);
    EXPECT_EQ(ball.damage, 2);
    EXPECT_FLOAT_EQ(ball.maxVelocity, 7.0f * 1.25f);
    EXPECT_EQ(ball.ballSprite->color, kModeColors[1]);
}

TEST_F(BallWorld, APuckHitTrailStartsAtHalfAlphaAndASplitChildsAtTheColoursOwn) {
    Ball& ball = SpawnBall();
    e.Step();
    // BoostStart takes the mode number, so 3 means list entry 2.
    ball.BoostStart(3);
    EXPECT_EQ(ball.trail->startColor, kModeColors[2].WithAlpha(0.5f));
    EXPECT_EQ(ball.trail->endColor, kModeColors[2].WithAlpha(0.0f));

    // ManualBoostStart takes the list index, so the same 3 now means entry 3, the fourth mode.
    ball.ManualBoostStart(3);
    EXPECT_EQ(ball.trail->startColor, kModeColors[3]);  // alpha 0.8, the colour's own
    EXPECT_EQ(ball.trail->endColor, kModeColors[3].WithAlpha(0.0f));
    EXPECT_EQ(ball.ballSprite->color, kModeColors[3]);
    EXPECT_EQ(ball.currentBoostModeIndex(), 3);
    EXPECT_TRUE(ball.boosted());
    // Entry 2 was playing from the first boost, so this also shows that starting another one stops
    // it.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(ball.boostModes[static_cast<size_t>(k)].boostEffect->IsPlaying(), k == 3) << "mode " << k + 1;
}

TEST_F(BallWorld, ABoostEndsOnTheFirstFrameAfterItsTimeRunsOut) {
    Ball& ball = SpawnBall();
    e.Step();
    ball.BoostStart(1);  // 1 s
    int frames = 0;
    // The cap of 200 turns a boost that never ends into a failed check instead of an endless loop.
    while (ball.boosted() && frames < 200) {
        e.Step();
        ++frames;
    }
    // Sixty frames use up the second; the next one finds it spent.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 62);
}

TEST_F(BallWorld, ABoostEndRestoresTheRestingStateWhateverTheTemplateHad) {
    // Neither value is what a ball gets after a boost, so a ball that merely took its template's
    // values back would fail.
    templateGravity = 0.9f;
    templateDrag = 0.05f;
    Ball& ball = SpawnBall();
    e.Step();
    ball.BoostStart(4);
    // Four seconds, well past the 2.5 that mode 4 lasts.
    for (int i = 0; i < 4 * 60; ++i) e.Step();
    ASSERT_FALSE(ball.boosted());
    EXPECT_EQ(Body(ball).gravityScale(), 0.5f);
    EXPECT_EQ(Body(ball).drag(), 0.4f);
    EXPECT_EQ(ball.ballSprite->color, kModeColors[0]) << "entry 0's colour, not the template's tint";
    EXPECT_EQ(ball.trail->startColor, kModeColors[0]);
    EXPECT_EQ(ball.trail->endColor, kModeColors[0].WithAlpha(0.0f));
    EXPECT_EQ(ball.damage, 1);
    EXPECT_FLOAT_EQ(ball.maxVelocity, 7.0f);
    EXPECT_EQ(ball.hitEffect, &defaultHit);
    EXPECT_FALSE(ball.boostModes[3].boostEffect->IsPlaying());
}

TEST_F(BallWorld, BreakingABoostedBallLeavesTheBoostsHitEffect) {
    Ball& ball = SpawnBall();
    e.Step();
    ball.BoostStart(3);
    ball.BreakBall();
    // The step lets the removal take effect before the tags are counted. The reference to the ball
    // must not be used after it.
    e.Step();
    EXPECT_EQ(spawned["Boost Hit 3"], 1);
    EXPECT_EQ(spawned["Default Hit"], 0);
    EXPECT_EQ(e.scene().CountWithTag("Ball"), 0);
}

TEST_F(BallWorld, ANewBallStopsEveryBoostEffectBeforeItsFirstFrame) {
    Ball& ball = SpawnBall();
    // Started before the first frame, so the set-up in that frame meets a boost that is already
    // running.
    ball.ManualBoostStart(2);  // what a split does before the child's first frame
    ASSERT_TRUE(ball.boostModes[2].boostEffect->IsPlaying());
    e.Step();
    EXPECT_FALSE(ball.boostModes[2].boostEffect->IsPlaying());
    EXPECT_TRUE(ball.boosted()) << "the boost itself stays";
}

// ---- look and magnet ----

TEST_F(BallWorld, EachBallCarriesTheBallTagTwice) {
    SpawnBall();
    SpawnBall(Vector3(1.0f, 0.0f, 0.0f));
    // Both the root and its collider child carry the tag, so two balls count as 2 × 2. Code that
    // counts balls by tag has to allow for this.
    EXPECT_EQ(e.scene().CountWithTag("Ball"), 4);
}

struct LookCase {
    const char* name;
    // What the save holds, which need not be a valid index.
    int storedIndex;
    int worn;
};

class BallLookTest : public BallWorld, public ::testing::WithParamInterface<LookCase> {};

TEST_P(BallLookTest, TheBallWearsTheStoredLookOrTheFirstWhenItDoesNotExist) {
    const LookCase& c = GetParam();
    // The looks are added before the ball is spawned, as it picks its own during its first frame.
    // One index serves the three lists, so they must stay equally long and in the same order.
    for (int i = 0; i < 3; ++i) {
        auto sprite = std::make_shared<engine::SpriteAsset>();
        sprite->name = "ball/" + std::to_string(i);
        controller->ballSprites.push_back(sprite);
        controller->ballTrailWidths.push_back(0.1f * static_cast<float>(i + 1));
        auto material = std::make_shared<engine::TrailMaterial>();
        material->name = "trail/" + std::to_string(i);
        controller->ballTrailMaterials.push_back(material);
    }
    // With three looks the valid indices are 0 to 2. 3 is one past the end and -5 lies below the
    // start, and both fall back to 0.
    SaveManager::Instance->state.currentBallIndex = c.storedIndex;
    Ball& ball = SpawnBall();
    e.Step();
    const auto worn = static_cast<size_t>(c.worn);
    EXPECT_EQ(ball.ballSprite->sprite, controller->ballSprites[worn]);
    EXPECT_FLOAT_EQ(ball.ballTrail->startWidth, controller->ballTrailWidths[worn]);
    EXPECT_EQ(ball.ballTrail->material, controller->ballTrailMaterials[worn]);
}

INSTANTIATE_TEST_SUITE_P(Looks, BallLookTest,
                         ::testing::Values(LookCase{"Stored", 2, 2}, LookCase{"First", 0, 0},
                                           LookCase{"PastTheEnd", 3, 0}, LookCase{"Negative", -5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallWorld, TheMagnetShowsOnlyInAClassicStageDownToTwoBlocks) {
    Ball& ball = SpawnBall();
    e.Step();
    controller->twoBlocksLeft = true;
    // Survival comes first, while the magnet is still hidden; after a classic frame it would stay
    // visible and this case could not be told.
    controller->classicMode = false;
    e.Step();
    EXPECT_FALSE(ball.endGameMagnetGraphic->activeSelf());
    // Nothing but the mode changes before the next frame, so the mode alone brings the magnet out.
    controller->classicMode = true;
    e.Step();
    EXPECT_TRUE(ball.endGameMagnetGraphic->activeSelf());
    controller->twoBlocksLeft = false;
    e.Step();
    EXPECT_TRUE(ball.endGameMagnetGraphic->activeSelf()) << "the ball never hides it again";
}

// ---- the sideways kick ----

struct StraightCase {
    const char* name;
    float vx;               // the ball's sideways speed as it bounces between floor and ceiling
    float maxStraightTime;  // 0: the template offers no kick
    bool kicked;
    float vxAfter;  // after the kick
};

class BallStraightTest : public BallWorld, public ::testing::WithParamInterface<StraightCase> {};

TEST_P(BallStraightTest, ABallGoingStraightUpAndDownIsKickedSidewaysOnceItsStretchIsUp) {
    const StraightCase& c = GetParam();
    // The cases lie on both sides of this threshold: 0.04 sideways counts as straight, 0.06 does
    // not.
    templateMinXVelocity = 0.05f;
    templateMaxStraightTime = c.maxStraightTime;
    // A floor and a ceiling 2 units apart: the ball bounces between them at 3 units a second.
    Touchable("Floor", Vector3(0.0f, -1.3f, 0.0f));
    // The faces are at -1 and 1. With a radius of 0.15 the ball's centre travels 1.7 between them,
    // about 0.57 seconds a crossing. Neither tag is a block's, so no hit effect or damage comes
    // into it.
    Touchable("Ceiling", Vector3(0.0f, 1.3f, 0.0f));
    Ball& ball = SpawnBall();
    Body(ball).SetVelocity(Vector2(c.vx, 3.0f));
    // Negative means not kicked yet; it also keeps the loop going.
    float kickedAt = -1.0f;
    int bounces = 0;
    float lastVy = 3.0f;
    // Stops on the frame of the kick, so the checks see the ball just after it. Unkicked, the
    // fastest drift covers 0.06 × 4 = 0.24 in these four seconds and stays between plates that
    // reach 0.3 to each side.
    for (int i = 0; i < 4 * 60 && kickedAt < 0.0f; ++i) {
        e.Step();
        const Vector2 v = Body(ball).velocity();
        // The vertical speed changes sign at each bounce, and nothing else here turns it.
        if ((v.y > 0.0f) != (lastVy > 0.0f)) ++bounces;
        lastVy = v.y;
        // A kick changes the sideways speed by 1, so half of that tells it from rounding.
        if (std::fabs(v.x - c.vx) > 0.5f) kickedAt = e.time.time();
    }
    // Bounces come at about 0.28 and 0.85 seconds, so even the case kicked after one second has
    // had two. This shows that a bounce does not restart the stretch.
    EXPECT_GE(bounces, 2) << "the ball went up and down";
    if (!c.kicked) {
        EXPECT_LT(kickedAt, 0.0f);
        EXPECT_NEAR(Body(ball).velocity().x, c.vx, 1e-4f);
        return;
    }
    ASSERT_GE(kickedAt, 0.0f) << "never kicked";
    EXPECT_GE(kickedAt, c.maxStraightTime - 1e-3f);
    EXPECT_LE(kickedAt, c.maxStraightTime + 2 * kFrame);
    // The kick goes against the drift: -0.04 + 1 = 0.96 and 0.04 - 1 = -0.96. A ball with no drift
    // at all is sent left, to -1.
    EXPECT_NEAR(Body(ball).velocity().x, c.vxAfter, 1e-3f) << "an impulse of 1 on a ball of mass 1";
    EXPECT_EQ(ball.straightSeconds(), 0.0f) << "the stretch starts over";
}

// The drifting cases use different times, so the kick has to follow the template's setting. The
// last one is perfectly straight and still left alone, because a time of zero offers no kick.
INSTANTIATE_TEST_SUITE_P(Stretches, BallStraightTest,
                         ::testing::Values(StraightCase{"StraightUp", 0.0f, 2.0f, true, -1.0f},
                                           StraightCase{"DriftingLeft", -0.04f, 2.0f, true, 0.96f},
                                           StraightCase{"DriftingRight", 0.04f, 1.0f, true, -0.96f},
                                           StraightCase{"FasterThanTheThreshold", 0.06f, 2.0f, false, 0.06f},
                                           StraightCase{"NotOffered", 0.0f, 0.0f, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
