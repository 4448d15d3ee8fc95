// Boulders: the launch, the knock on everything they touch, and the fatal touch on the puck.

#include <gtest/gtest.h>

#include <memory>

#include "game/audio_fx/PlayerCamera.h"
#include "game/blocks/Boulder.h"
#include "platform/render/Animator.h"
#include "tests/game/blocks/HazardFixture.h"

namespace game::testing {
namespace {

// Drops boulders onto a puck, onto a slope or onto nothing, and reads the outcome from two
// counting effects, the camera's animator and the controller's health. The order of events inside
// a single touch is caught by callbacks that run while an effect is being spawned. Each boulder
// launches itself with a random sideways push, so the targets are wide and the tests step until
// something happens instead of counting on a fixed frame.
class BoulderTest : public HazardTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it builds the save owner and the controller and steps the
        // engine once.
        HazardTest::SetUp();
        // A camera whose shakes show as the state its animator plays.
        GameObject& cameraObject = engine.scene().CreateObject("Camera");
        auto& animator = cameraObject.AddComponent<Animator>();
        for (const char* state : {"Shake1", "Shake2"}) {
            auto clip = std::make_shared<AnimationClip>();
            clip->name = state;
            clip->length = 0.3f;
            animator.AddState(clip);
        }
        camera = &cameraObject.AddComponent<PlayerCamera>();
        camera->animator = &animator;
    }

    // The animator plays nothing until a shake starts, so any current state at all means the
    // camera is shaking.
    bool Shaking() const { return !camera->animator->CurrentState().empty(); }

    Boulder& SpawnBoulder(Vector2 at) {
        GameObject& object = engine.scene().Spawn(boulderTemplate, at);
        return *object.GetComponent<Boulder>();
    }

    PlayerCamera* camera = nullptr;
    Counted hitEffect{"Boulder Hit"};
    Counted breakEffect{"Boulder Break"};
    // The builder hands over the addresses of the fixture's own effect prefabs, so each boulder in
    // a test reports to the same two counters.
    Template boulderTemplate{"Boulder", [this](GameObject& root) {
                                 root.SetTag("Boulder");
                                 Rigidbody2D& body = Body(root, 0.25f);
                                 auto& boulder = root.AddComponent<Boulder>();
                                 boulder.rb = &body;
                                 boulder.rotationSpeed = 5.0f;
                                 boulder.hitEffect = &hitEffect.prefab;
                                 boulder.breakEffect = &breakEffect.prefab;
                             }};
};

TEST_F(BoulderTest, LaunchPopsUpAndSpinsBeforeFalling) {
    Boulder& boulder = SpawnBoulder({0.0f, 2.0f});
    engine.Step();
    const Rigidbody2D& body = *boulder.rb;
    // The impulse is (r, 2) on a body of mass 1, then one step of gravity at most.
    EXPECT_GT(body.velocity().y, 1.5f);
    EXPECT_LE(std::abs(body.velocity().x), 2.0f);
    EXPECT_NE(body.angularVelocity(), 0.0f);
}

TEST_F(BoulderTest, TouchingThePuckShakesSparksDestroysThePuckThenBreaks) {
    // Six units wide, to catch the boulder wherever its random sideways launch takes it.
    Puck& puck = PuckAt({0.0f, 0.0f}, {6.0f, 0.3f});
    bool shookBeforeSpark = false;
    bool puckInPlayAtSpark = false;
    bool puckGoneAtBreak = false;
    // The callbacks note the state at the instant each effect spawns. A check after the step would
    // see only the end result and could not tell the order.
    hitEffect.onSpawn = [&] {
        shookBeforeSpark = Shaking();
        puckInPlayAtSpark = puck.inPlay();
    };
    breakEffect.onSpawn = [&] { puckGoneAtBreak = !puck.inPlay(); };

    // A `Ref` turns false once its object is destroyed, so it can still be asked about the boulder
    // after the break, where a plain reference could not.
    Ref<Boulder> boulder = &SpawnBoulder({0.0f, 0.6f});
    ASSERT_TRUE(StepUntil([&] { return breakEffect.count > 0; }));

    EXPECT_EQ(hitEffect.count, 1);
    EXPECT_TRUE(shookBeforeSpark);
    EXPECT_TRUE(puckInPlayAtSpark);
    EXPECT_TRUE(puckGoneAtBreak);
    EXPECT_EQ(controller->health, 0);
    engine.Step();
    EXPECT_FALSE(boulder);
    // The spark sits where the two touched: on the top face of the puck.
    EXPECT_NEAR(hitEffect.at[0].y, 0.15f, 0.05f);
}

TEST_F(BoulderTest, KnocksOnAnythingElseShakeAndSparkButTheBoulderFallsOn) {
    // A slope, so the boulder strikes it and rolls off.
    GameObject& slope = StaticBox("Untagged", {0.0f, 0.0f}, {3.0f, 0.2f});
    // Tilted so that the boulder has a way down after the knock and does not come to rest on top.
    slope.transform().SetRotation(Rotation::Euler(-30.0f));
    Ref<Boulder> boulder = &SpawnBoulder({0.0f, 0.8f});
    ASSERT_TRUE(StepUntil([&] { return hitEffect.count > 0; }));
    EXPECT_TRUE(Shaking());
    // Sixty more frames give it time to roll on, and it must still exist after them, since only
    // the puck makes it break.
    Steps(60);
    ASSERT_TRUE(boulder);
    EXPECT_EQ(breakEffect.count, 0);
    EXPECT_LT(boulder->transform().position().y, -0.5f);
}

TEST_F(BoulderTest, BreakLeavesItsEffectAndGoes) {
    Ref<Boulder> boulder = &SpawnBoulder({0.0f, 3.0f});
    // Called before any step, so the boulder is still at its spawn height of 3. The effect appears
    // at once, while the object is gone only after the next step.
    boulder->Break();
    EXPECT_EQ(breakEffect.count, 1);
    EXPECT_NEAR(breakEffect.at[0].y, 3.0f, 1e-4f);
    engine.Step();
    EXPECT_FALSE(boulder);
}

}  // namespace
}  // namespace game::testing
