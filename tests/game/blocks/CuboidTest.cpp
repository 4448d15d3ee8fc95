// Cuboids: the speed limit, collection by the puck with its cap, and what else they ignore.

#include <gtest/gtest.h>

#include "game/blocks/Cuboid.h"
#include "tests/game/blocks/HazardFixture.h"

namespace game::testing {
namespace {

// Drops cuboids onto a puck or a plain box to check what counts as collection, and sets velocities
// by hand to check the speed limit. The collected total is read from the save's state, and the
// counting pickup effect shows whether a pickup took place. Tests about speed switch gravity off
// before spawning, so that a change in velocity comes from the cuboid itself.
class CuboidTest : public HazardTest {
protected:
    Cuboid& SpawnCuboid(Vector2 at) { return *engine.scene().Spawn(cuboidTemplate, at).GetComponent<Cuboid>(); }

    // Read by the builder at spawn, so a change reaches only the cuboids spawned after it.
    float gravity = 1.0f;
    Counted pickupEffect{"Cuboid Pickup"};
    Template cuboidTemplate{"Cuboid", [this](GameObject& root) {
                                root.SetTag("Cuboid");
                                Rigidbody2D& body = Body(root, 0.13f, gravity);
                                auto& cuboid = root.AddComponent<Cuboid>();
                                cuboid.rb = &body;
                                cuboid.maxVelocity = 3.0f;
                                cuboid.pickupEffect = &pickupEffect.prefab;
                            }};
};

TEST_F(CuboidTest, CollectionAddsOneUpToTheCap) {
    struct Case {
        int before, after;
    };
    // The total stops at 99999: from 99998 one more is added, and at 99999 it stays put.
    for (const Case c : {Case{0, 1}, Case{41, 42}, Case{99998, 99999}, Case{99999, 99999}}) {
        SCOPED_TRACE(c.before);
        save->state.cuboids = c.before;
        // The effect counter runs on through all the cases, so each one compares against its own
        // starting count.
        const int effectsBefore = pickupEffect.count;
        GameObject& puckObject = PuckAt({0.0f, 0.0f}, {6.0f, 0.3f}).gameObject();
        Ref<Cuboid> cuboid = &SpawnCuboid({0.0f, 0.5f});
        ASSERT_TRUE(StepUntil([&] { return !cuboid; }));
        EXPECT_EQ(save->state.cuboids, c.after);
        // Even at the cap the cuboid breaks with its effect.
        EXPECT_EQ(pickupEffect.count, effectsBefore + 1);
        // Each round builds its own puck, so the old one is removed, with a frame for it to go,
        // before the next is placed.
        engine.scene().Destroy(puckObject);
        engine.Step();
    }
}

TEST_F(CuboidTest, ContactsWithAnythingButThePuckAreIgnored) {
    save->state.cuboids = 5;
    // Same place and size as the puck in the collection test, so the cuboid does land on it and
    // only what it touches is different.
    StaticBox("Block", {0.0f, 0.0f}, {6.0f, 0.3f});
    Ref<Cuboid> cuboid = &SpawnCuboid({0.0f, 0.5f});
    Steps(120);
    ASSERT_TRUE(cuboid);
    EXPECT_EQ(save->state.cuboids, 5);
    EXPECT_EQ(pickupEffect.count, 0);
}

TEST_F(CuboidTest, AFastCuboidIsSlowedToTheLimitKeepingItsDirection) {
    gravity = 0.0f;
    Cuboid& cuboid = SpawnCuboid({0.0f, 0.0f});
    // Lets the launch happen first. Otherwise it would come on top of the velocity set below.
    engine.Step();
    // This is 10 long against a limit of 3, so it is scaled by 0.3 to (-1.8, -2.4). The direction
    // stays (-0.6, -0.8).
    cuboid.rb->SetVelocity(Vector2(-6.0f, -8.0f));
    engine.Step();
    const Vector2 v = cuboid.rb->velocity();
    EXPECT_NEAR(v.magnitude(), 3.0f, 1e-4f);
    EXPECT_NEAR(v.x / v.magnitude(), -0.6f, 1e-3f);
    EXPECT_NEAR(v.y / v.magnitude(), -0.8f, 1e-3f);
}

TEST_F(CuboidTest, ASpeedAtTheLimitIsLeftAlone) {
    gravity = 0.0f;
    Cuboid& cuboid = SpawnCuboid({0.0f, 0.0f});
    engine.Step();
    // Exactly at the limit of 3, the edge case where no scaling may set in.
    cuboid.rb->SetVelocity(Vector2(0.0f, -3.0f));
    cuboid.rb->SetAngularVelocity(0.0f);
    engine.Step();
    EXPECT_FLOAT_EQ(cuboid.rb->velocity().y, -3.0f);
    EXPECT_FLOAT_EQ(cuboid.rb->velocity().x, 0.0f);
}

TEST_F(CuboidTest, LaunchStaysWithinItsRanges) {
    gravity = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Cuboid& cuboid = SpawnCuboid({static_cast<float>(i), 0.0f});
        engine.Step();
        const Vector2 v = cuboid.rb->velocity();
        // The speed limit can only shorten the launch. A draw of (2, 3) would be about 3.6 long
        // and get scaled down, which keeps it inside these bounds.
        EXPECT_LE(std::abs(v.x), 2.0f);
        EXPECT_GE(v.y, 0.0f);
        EXPECT_LE(v.y, 3.0f);
    }
}

}  // namespace
}  // namespace game::testing
