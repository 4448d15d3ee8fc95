/*
 * Checks two trigger zones by building them in a playfield and calling their trigger handlers by
 * hand. The kill zone is told of one collider at a time, and the tests look at what gets
 * destroyed, which sound plays and which effect was spawned. The side force is handed ball
 * colliders, then one physics step turns the pushes into a velocity that can be measured. Both
 * zones go by the tags of the colliders, so the objects here differ mainly in tag and parent.
 */
#include "game/balls/BallKillZone.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/balls/Ball.h"
#include "game/balls/SideForce.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics2D.h"
#include "tests/game/puck/PlayfieldFixture.h"

namespace game::testing {
namespace {

class BallKillZoneTest : public PlayfieldTest {
protected:
    void BuildZone() {
        Build([&](GameManager&) {
            GameObject& object = engine.scene().CreateObject("Kill Zone");
            object.transform().SetPosition(Vector2(0.0f, -7.0f));
            object.AddComponent<BoxCollider2D>().SetTrigger(true);
            zone = &object.AddComponent<BallKillZone>();
            // The two effects write to separate logs, so a test can tell which one was spawned and
            // not merely that one was.
            zone->ballDeathEffect = &CountingEffect("Ball Death", deaths);
            zone->lastBallDeathEffect = &CountingEffect("Last Ball Death", lastDeaths);
            auto clip = std::make_shared<AudioClipAsset>();
            clip->name = "lost";
            clip->length = 1.0f;
            for (Ref<AudioSource>* sound : {&zone->ballLostSound, &zone->lastBallLostSound}) {
                *sound = &object.AddComponent<AudioSource>();
                (*sound)->clip = clip;
            }
        });
    }
    // Calls the handler directly, so a test needs no movement or physics step to bring the object
    // into the zone.
    void Enter(GameObject& object) { zone->OnTriggerEnter2D(*object.GetComponent<Collider2D>()); }

    BallKillZone* zone = nullptr;
    SpawnLog deaths;
    SpawnLog lastDeaths;
};

TEST_F(BallKillZoneTest, TheLastBallGetsOnlyTheLastBallSoundAndEffect) {
    BuildZone();
    for (const bool last : {false, true}) {
        controller->lastBall = last;
        // Both sources are stopped first, or a sound still playing from the previous pass would be
        // taken for this one.
        zone->ballLostSound->Stop();
        zone->lastBallLostSound->Stop();
        GameObject& ball = Tagged("Ball", Vector2(1.0f, -7.0f));
        Enter(ball);
        EXPECT_TRUE(ball.isBeingDestroyed());
        EXPECT_EQ(zone->lastBallLostSound->isPlaying(), last);
        EXPECT_EQ(zone->ballLostSound->isPlaying(), !last);
        // Lets the destroyed ball leave the scene before the next pass makes another.
        engine.Step();
    }
    EXPECT_EQ(deaths.count(), 1);
    ASSERT_EQ(lastDeaths.count(), 1);
    EXPECT_FLOAT_EQ(lastDeaths.at[0].x, 1.0f) << "the effect appears where the ball was lost";
}

TEST_F(BallKillZoneTest, ABallLostByItsChildColliderGoesWhole) {
    BuildZone();
    GameObject& root = engine.scene().CreateObject("Ball");
    root.SetTag("Ball");
    root.AddComponent<Ball>();
    // The part carries the tag and the collider while Ball sits on its parent, so the zone has to
    // look up the hierarchy to find what to destroy.
    GameObject& part = Tagged("Ball", Vector2(0.0f, -7.0f), false, &root.transform());
    Enter(part);
    EXPECT_TRUE(root.isBeingDestroyed()) << "a ball left without its collider would never count as lost";
    engine.Step();
    EXPECT_EQ(engine.scene().CountWithTag("Ball"), 0);
}

struct TagCase {
    const char* tag;
    bool killPowerups;
    bool killCuboids;
    bool removed;
};

class KillZoneTagTest : public BallKillZoneTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(KillZoneTagTest, RemovesWhatItShould) {
    const TagCase& c = GetParam();
    BuildZone();
    zone->canKillPowerups = c.killPowerups;
    zone->canKillCuboids = c.killCuboids;
    GameObject& object = Tagged(c.tag, Vector2(0.0f, -7.0f));
    Enter(object);
    EXPECT_EQ(object.isBeingDestroyed(), c.removed);
    EXPECT_EQ(deaths.count() + lastDeaths.count(), 0) << "only balls leave an effect";
    EXPECT_FALSE(zone->ballLostSound->isPlaying());
}

// In the Powerup and Cuboid cases a switch that is off is paired with the other one on, so a zone
// that read the wrong switch would fail. Boulders go even with both off.
INSTANTIATE_TEST_SUITE_P(Tags, KillZoneTagTest,
                         ::testing::Values(TagCase{"Boulder", false, false, true}, TagCase{"Powerup", true, true, true},
                                           TagCase{"Powerup", false, true, false}, TagCase{"Cuboid", true, true, true},
                                           TagCase{"Cuboid", true, false, false}, TagCase{"Puck", true, true, false},
                                           TagCase{"Block", true, true, false},
                                           TagCase{"Ball Wall Collider", true, true, false}),
                         [](const ::testing::TestParamInfo<TagCase>& info) {
                             // Test names may hold no spaces, and two tags occur twice, so the
                             // spaces go and the case index makes the name unique: the last case
                             // becomes BallWallCollider7.
                             std::string name = info.param.tag;
                             std::erase(name, ' ');
                             return name + std::to_string(info.index);
                         });

// ---- side force ----

class SideForceTest : public PlayfieldTest {
protected:
    void BuildZone(float force) {
        Build([&](GameManager&) {
            GameObject& object = engine.scene().CreateObject("Side Force");
            object.AddComponent<BoxCollider2D>().SetTrigger(true);
            zone = &object.AddComponent<SideForce>();
            zone->force = force;
            ball = &engine.scene().CreateObject("Ball");
            ball->transform().SetPosition(Vector2(0.0f, 3.0f));
            body = &ball->AddComponent<Rigidbody2D>();
            body->SetGravityScale(0.0f);
            // This collider and the next hang under the ball, so a push through either has to show
            // on the parent's body.
            regular = &Tagged("Ball", Vector2(0.0f, 3.0f), false, &ball->transform());
            wall = &Tagged("Ball Wall Collider", Vector2(0.0f, 3.0f), false, &ball->transform());
            other = &Tagged("Puck", Vector2(3.0f, -3.0f), true);
        });
    }
    /// The sideways speed one physics step gives after the zone's reports for `colliders`.
    float PushFrom(std::initializer_list<GameObject*> colliders) {
        // Clearing the velocity makes successive calls independent; the forces reported here take
        // effect in the single physics step that follows.
        body->SetVelocity(Vector2());
        for (GameObject* c : colliders) zone->OnTriggerStay2D(*c->GetComponent<Collider2D>());
        engine.physics().Step(engine.time.fixedDeltaTime);
        return body->velocity().x;
    }

    SideForce* zone = nullptr;
    GameObject* ball = nullptr;
    Rigidbody2D* body = nullptr;
    GameObject* regular = nullptr;
    GameObject* wall = nullptr;
    GameObject* other = nullptr;
};

TEST_F(SideForceTest, EachBallColliderInsidePushesOnce) {
    BuildZone(5.0f);
    const float once = PushFrom({regular});
    EXPECT_NEAR(once, 5.0f * engine.time.fixedDeltaTime, 1e-4f) << "force × step ÷ mass";
    EXPECT_NEAR(PushFrom({wall}), once, 1e-5f);
    // Pushes add up: with a step of 0.02 s and mass 1, one collider gives 5 × 0.02 = 0.1 and two
    // give 0.2.
    EXPECT_NEAR(PushFrom({regular, wall}), 2.0f * once, 1e-5f) << "a phasing ball is pushed twice as hard";
}

TEST_F(SideForceTest, ZeroLeavesBallsAloneAndANegativeForcePushesLeft) {
    BuildZone(0.0f);
    EXPECT_FLOAT_EQ(PushFrom({regular}), 0.0f);
    zone->force = -3.0f;
    EXPECT_LT(PushFrom({regular}), 0.0f);
}

TEST_F(SideForceTest, OtherCollidersAreIgnored) {
    BuildZone(5.0f);
    Rigidbody2D& otherBody = *other->GetComponent<Rigidbody2D>();
    zone->OnTriggerStay2D(*other->GetComponent<Collider2D>());
    engine.physics().Step(engine.time.fixedDeltaTime);
    EXPECT_FLOAT_EQ(otherBody.velocity().x, 0.0f);
}

}  // namespace
}  // namespace game::testing
