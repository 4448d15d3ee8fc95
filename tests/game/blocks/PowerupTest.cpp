// Powerup pickups: the launch, taking one with the puck, its flags, and clearing it.

#include <gtest/gtest.h>

#include "game/blocks/Powerup.h"
#include "tests/game/blocks/HazardFixture.h"

namespace game::testing {
namespace {

// Spawns pickups and follows them through the three ways they are used here: touched by the puck,
// activated directly, or destroyed. Separate counters for the effect and the sound tell these
// apart, since activation gives both and destruction only the effect. The controller's health
// shows whether the pickup's flag was applied.
class PowerupTest : public HazardTest {
protected:
    Powerup& SpawnPickup(Vector2 at, bool health = false) {
        // Has to be set before the spawn, because the builder copies it into the pickup as it is
        // built.
        healthFlag = health;
        return *engine.scene().Spawn(pickupTemplate, at).GetComponent<Powerup>();
    }

    bool healthFlag = false;
    float gravity = 1.0f;
    Counted pickupEffect{"Pickup Effect"};
    Counted pickupSound{"Pickup Sound"};
    Template pickupTemplate{"Pickup", [this](GameObject& root) {
                                root.SetTag("Powerup");
                                Rigidbody2D& body = Body(root, 0.2f, gravity);
                                auto& pickup = root.AddComponent<Powerup>();
                                pickup.healthDrop = healthFlag;
                                pickup.pickupEffect = &pickupEffect.prefab;
                                pickup.pickupSound = &pickupSound.prefab;
                                pickup.rb = &body;
                            }};
};

TEST_F(PowerupTest, LaunchIsAnUpwardPopToARandomSide) {
    // Without gravity the upward speed after one frame is still exactly the launch speed, so it
    // can be compared with 2.
    gravity = 0.0f;
    bool wentLeft = false, wentRight = false;
    // If both sides are equally likely, thirty launches all going the same way is about a one in
    // 500 million event.
    for (int i = 0; i < 30; ++i) {
        Powerup& pickup = SpawnPickup({static_cast<float>(i), 0.0f});
        engine.Step();
        const Vector2 v = pickup.rb->velocity();
        EXPECT_FLOAT_EQ(v.y, 2.0f);
        EXPECT_LE(std::abs(v.x), 2.0f);
        wentLeft = wentLeft || v.x < 0.0f;
        wentRight = wentRight || v.x > 0.0f;
    }
    EXPECT_TRUE(wentLeft && wentRight);
}

TEST_F(PowerupTest, ThePuckTakesAPickupItTouches) {
    PuckAt({0.0f, 0.0f}, {6.0f, 0.3f});
    Ref<Powerup> pickup = &SpawnPickup({0.0f, 0.6f});
    ASSERT_TRUE(StepUntil([&] { return !pickup; }));
    EXPECT_EQ(pickupEffect.count, 1);
    EXPECT_EQ(pickupSound.count, 1);
}

TEST_F(PowerupTest, APickupWithNoFlagOnlyShowsItsEffectAndSound) {
    controller->health = 3;
    Ref<Powerup> pickup = &SpawnPickup({1.0f, 2.0f});
    engine.Step();
    // Read after the launch has moved the pickup and before it is used up, so the sound is checked
    // against where the pickup really was.
    const Vector2 at = pickup->transform().position().xy();
    pickup->Activate();
    EXPECT_EQ(pickupEffect.count, 1);
    EXPECT_EQ(pickupSound.count, 1);
    EXPECT_NEAR(pickupSound.at[0].x, at.x, 1e-4f);
    EXPECT_NEAR(pickupSound.at[0].y, at.y, 1e-4f);
    EXPECT_EQ(controller->health, 3);
    engine.Step();
    EXPECT_FALSE(pickup);
}

TEST_F(PowerupTest, TheHealthDropGivesOneHealthBelowEight) {
    struct Case {
        int before, after;
    };
    // The three cases sit around the cap of 8: health 3 becomes 4, 7 just reaches 8, and 8 stays
    // at 8 although the effect still shows.
    for (const Case c : {Case{3, 4}, Case{7, 8}, Case{8, 8}}) {
        SCOPED_TRACE(c.before);
        controller->health = c.before;
        const int effects = pickupEffect.count;
        // Activated without a step in between, so the health must change within the call itself
        // and not in a later frame.
        SpawnPickup({0.0f, 2.0f}, true).Activate();
        EXPECT_EQ(controller->health, c.after);
        EXPECT_EQ(pickupEffect.count, effects + 1);
    }
}

TEST_F(PowerupTest, DestroyShowsTheEffectButPlaysNoSoundAndAppliesNothing) {
    controller->health = 3;
    // The health flag is on, so if `Destroy` applied the pickup, health would rise to 4. Staying
    // at 3 shows that it does not.
    Ref<Powerup> pickup = &SpawnPickup({0.0f, 2.0f}, true);
    pickup->Destroy();
    EXPECT_EQ(pickupEffect.count, 1);
    EXPECT_EQ(pickupSound.count, 0);
    EXPECT_EQ(controller->health, 3);
    engine.Step();
    EXPECT_FALSE(pickup);
}

}  // namespace
}  // namespace game::testing
