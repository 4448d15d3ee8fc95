/*
 * Drives a Barrier through the stages of the game controller: it stays whole while objects tagged
 * as blocks remain, turns weak once its periodic watch finds none, and a ball touching it then
 * moves the game to the next level. The fixture assembles the barrier by hand inside the
 * playfield's Build callback and delivers contacts by calling OnCollisionEnter2D directly, so no
 * ball has to fly there. BuildBarrier has to run before the other helpers, because it fills the
 * pointers they use. The controller's StartGame then sets the watch going, and stepping the engine
 * gives it time to look.
 */
#include "game/blocks/Barrier.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/balls/Ball.h"
#include "game/blocks/Boulder.h"
#include "game/blocks/Powerup.h"
#include "game/scene/BallContent.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/game/puck/PlayfieldFixture.h"

namespace game::testing {
namespace {

class BarrierTest : public PlayfieldTest {
protected:
    void BuildBarrier() {
        Build([&](GameManager& gm) {
            const BallLooks looks = BuildBallLooks(content);
            gm.ballSprites = looks.sprites;
            gm.ballTrailWidths = looks.trailWidths;
            gm.ballTrailMaterials = looks.trailMaterials;
            ballTemplate = &BuildBallTemplate(content);

            Scene& scene = engine.scene();
            GameObject& root = scene.CreateObject("Barrier");
            root.transform().SetPosition(Vector2(0.0f, 6.1f));
            // The root carries the collider and the animator while the sprite sits on a child.
            // Centred at y 6.1 and 0.2 high, the box covers y 6.0 to 6.2.
            root.AddComponent<BoxCollider2D>().SetSize(Vector2(7.0f, 0.2f));
            GameObject& look = scene.CreateObject("Sprite", &root.transform());
            sprite = &look.AddComponent<SpriteRenderer>();
            animator = &root.AddComponent<Animator>();
            // The clips hold nothing but their names, which is enough for the tests to read the
            // chosen state back through CurrentState.
            for (const char* state : {"Static", "Barrier Weak", "Barrier Restore"}) {
                auto clip = std::make_shared<AnimationClip>();
                clip->name = state;
                animator->AddState(clip);
            }
            barrier = &root.AddComponent<Barrier>();
            barrier->barrierSprite = sprite;
            barrier->animator = animator;
            gm.barrier = barrier;
        });
    }
    // The contact goes straight to the handler, so its effects can be checked without a physics
    // step. Pass the object that carries the tag: for a ball that is the child found by
    // ColliderOf, not the spawned root.
    void Touch(GameObject& object) {
        Collision2D contact;
        contact.collider = object.GetComponent<Collider2D>();
        contact.gameObject = &object;
        barrier->OnCollisionEnter2D(contact);
    }
    /// Removes every block of the stage at once, as its last hit would.
    void ClearStage() {
        for (GameObject* tagged : engine.scene().FindGameObjectsWithTag("Block")) {
            // A tagged block may be one piece under a shared root, so the climb goes to the
            // topmost ancestor and removes the whole branch with it.
            Transform* root = &tagged->transform();
            while (root->parent()) root = root->parent();
            engine.scene().Destroy(root->gameObject());
        }
    }
    GameObject& SpawnBall(Vector2 at) { return engine.scene().Spawn(*ballTemplate, Vector3(at)); }
    /// The object of a ball that carries its tagged collider.
    static GameObject& ColliderOf(GameObject& ball) { return ball.transform().Find("Ball Collider")->gameObject(); }

    // These pointers are borrowed from the scene and the content, and stay null until BuildBarrier
    // has run.
    Barrier* barrier = nullptr;
    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
    const Template* ballTemplate = nullptr;
};

TEST_F(BarrierTest, TurnsWeakWithinHalfASecondOfTheLastBlockNotAtOnce) {
    BuildBarrier();
    controller->StartGame();
    // A full second gives the half-second watch time to look while blocks still stand, so the
    // barrier is whole because of what was found and not for want of a look.
    Run(1.0f);
    ASSERT_FALSE(Blocks().empty());
    EXPECT_FALSE(barrier->weak());

    ClearStage();
    engine.Step();
    EXPECT_FALSE(barrier->weak()) << "the watch looks only every half second";
    // Wherever the clearing fell in the rhythm of the watch, another half second contains a look.
    Run(0.5f);
    EXPECT_TRUE(barrier->weak());
    EXPECT_EQ(animator->CurrentState(), "Barrier Weak");
}

TEST_F(BarrierTest, AnyObjectTaggedBlockKeepsItWhole) {
    BuildBarrier();
    controller->StartGame();
    ClearStage();
    // This object is given the tag but no Block component, so the watch must go by the tag alone.
    // Two seconds then cover several looks.
    Tagged("Block", Vector2(0.0f, 3.0f));
    Run(2.0f);
    EXPECT_FALSE(barrier->weak());
}

TEST_F(BarrierTest, ABallBreakingItClearsBallsAndPickupsButNotBouldersAndCostsNoHealth) {
    BuildBarrier();
    controller->StartGame();
    ClearStage();
    Run(0.6f);
    ASSERT_TRUE(barrier->weak());

    GameObject& first = SpawnBall({0.0f, 5.0f});
    SpawnBall({1.0f, 2.0f});
    GameObject& pickup = Tagged("Powerup", Vector2(-1.0f, 2.0f), true);
    pickup.AddComponent<Powerup>();
    GameObject& boulder = Tagged("Boulder", Vector2(2.0f, 2.0f), true);
    boulder.AddComponent<Boulder>();
    // The ball watch is started by hand so that the later check on CheckForBalls proves the break
    // stops it.
    StartBallWatch();
    engine.Step();
    // The level is read just before the touch, so the check measures this one break.
    const int level = controller->currentLevel;

    Touch(ColliderOf(first));

    EXPECT_EQ(controller->currentLevel, level + 1) << "the next level";
    EXPECT_FALSE(barrier->weak()) << "its stage restores the barrier";
    EXPECT_TRUE(sprite->enabled());
    EXPECT_EQ(animator->CurrentState(), "Barrier Restore");
    EXPECT_FALSE(controller->IsInvoking("CheckForBalls"));
    // Removed objects are counted only after a step, when their destruction has gone through.
    engine.Step();
    EXPECT_EQ(engine.scene().CountWithTag("Ball"), 0);
    EXPECT_EQ(engine.scene().CountWithTag("Powerup"), 0);
    EXPECT_EQ(engine.scene().FindObjectsOfType<Boulder>().size(), 1u) << "boulders keep falling";
    EXPECT_FALSE(boulder.isBeingDestroyed());
    // Another second lets the next stage appear, and would also reveal a life lost because the
    // break itself took the balls away.
    Run(1.0f);
    EXPECT_EQ(controller->health, 3);
    EXPECT_FALSE(Blocks().empty()) << "the next stage is laid out";
}

TEST_F(BarrierTest, OnlyABallBreaksItAndOnlyWhileItIsWeak) {
    BuildBarrier();
    controller->StartGame();
    GameObject& ball = SpawnBall({0.0f, 5.0f});
    engine.Step();
    Touch(ColliderOf(ball));
    EXPECT_EQ(controller->currentLevel, 1) << "a whole barrier is just a wall";

    ClearStage();
    Run(0.6f);
    ASSERT_TRUE(barrier->weak());
    Touch(Tagged("Boulder", Vector2(0.0f, 5.5f), true));
    Touch(Tagged("Cuboid", Vector2(0.5f, 5.5f), true));
    // This tag begins with the ball's own tag, so a comparison by prefix would wrongly break the
    // barrier here.
    Touch(Tagged("Ball Wall Collider", Vector2(-0.5f, 5.5f), true));
    EXPECT_TRUE(barrier->weak());
    EXPECT_EQ(controller->currentLevel, 1);
}

TEST_F(BarrierTest, AfterTheGameEndsItIsWholeIdleAndNotWeakOnTheNextFrame) {
    BuildBarrier();
    controller->StartGame();
    ClearStage();
    Run(0.6f);
    ASSERT_TRUE(barrier->weak());
    // The sprite is hidden by hand, so finding it enabled afterwards shows that the end of the
    // game turns it back on.
    sprite->SetEnabled(false);

    controller->EndGame();
    engine.Step();

    EXPECT_FALSE(barrier->weak());
    EXPECT_TRUE(sprite->enabled());
    EXPECT_FALSE(barrier->IsInvoking("CheckForBlocks"));
    EXPECT_EQ(animator->CurrentState(), "Static");
}

TEST_F(BarrierTest, EveryStageAddsAWatchAndTheEndStopsThemAll) {
    BuildBarrier();
    controller->StartGame();
    // The controller has already started one watch and this call adds a second. IsInvoking stays
    // true while either is left, so the single EndGame below must cancel both. No step comes in
    // between, so that happens within the call.
    barrier->StartGame();
    EXPECT_TRUE(barrier->IsInvoking("CheckForBlocks"));
    barrier->EndGame();
    EXPECT_FALSE(barrier->IsInvoking("CheckForBlocks"));
    EXPECT_EQ(animator->CurrentState(), "Static");
}

}  // namespace
}  // namespace game::testing
