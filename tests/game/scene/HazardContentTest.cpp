// The hazard content in the real scene: groups that count their real pieces, the collision
// rules that let pickups fall through blocks and phasing balls pass blocks inside the walls,
// and pickups, explosions and boulders doing their work with the real templates.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "game/balls/Ball.h"
#include "game/blocks/Block.h"
#include "game/blocks/Boulder.h"
#include "game/blocks/MultiblockRotator.h"
#include "game/blocks/Powerup.h"
#include "game/blocks/Rotator.h"
#include "game/flow/GameManager.h"
#include "game/puck/Puck.h"
#include "game/scene/BallContent.h"
#include "game/scene/BlockContent.h"
#include "game/scene/HazardContent.h"
#include "game/scene/MainScene.h"
#include "game/scene/PlayfieldContent.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

using namespace engine;

class HazardContentTest : public ::testing::Test {
protected:
    // The scene is stepped once before the controller is read. A failed assertion here makes gtest
    // skip the test body, so the tests can use the controller without checking it.
    void SetUp() override {
        content = BuildMainScene(engine);
        engine.Step();
        controller = GameManager::Instance;
        ASSERT_NE(controller, nullptr);
    }
    const Template& Named(const char* name) {
        const Template* found = content->FindTemplate(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    GameObject& Spawn(const char* name, Vector2 at) { return engine.scene().Spawn(Named(name), at); }
    // The physics keeps a table of layer pairs to ignore; this turns it round, so true means the
    // two layers collide.
    bool Meet(int a, int b) { return !engine.physics().GetIgnoreLayerCollision(a, b); }
    template <class T>
    size_t Count() {
        return engine.scene().FindObjectsOfType<T>().size();
    }

    engine::Engine engine;
    std::unique_ptr<SceneContent> content;
    GameManager* controller = nullptr;
};

TEST_F(HazardContentTest, EveryGroupCountsItsRealPiecesAndOnlyStillGroupsCreepInSurvival) {
    for (const char* name :
         {"Pair Group", "Trio Group", "Quad Group", "Fuse Group", "Spinner Group", "Windmill Group"}) {
        SCOPED_TRACE(name);
        GameObject& group = Spawn(name, {0.0f, 3.0f});
        const MultiblockRotator* root = group.GetComponent<MultiblockRotator>();
        ASSERT_NE(root, nullptr);
        // The true argument includes inactive pieces, so one that starts switched off still has to
        // be in the group's count.
        const std::vector<Block*> pieces = group.GetComponentsInChildren<Block>(true);
        // Without this floor, a group with no pieces and a count of zero would pass the comparison
        // below.
        EXPECT_GE(pieces.size(), 2u);
        EXPECT_EQ(root->numberOfPieces, static_cast<int>(pieces.size()));
        for (const Block* piece : pieces) {
            // Each piece must point back at this very group.
            EXPECT_EQ(piece->parent.get(), root);
            EXPECT_FALSE(piece->randomlyRotate);
        }
        engine.scene().Destroy(group);
    }
    // Every block kind in every endless tier is spawned once and searched, inactive children
    // included, for a Rotator.
    for (const SpawnTier& tier : controller->endlessSpawnTiers)
        for (const Template* kind : tier.blocks) {
            GameObject& sample = engine.scene().Spawn(*kind, Vector3(0.0f, 3.0f));
            EXPECT_EQ(sample.GetComponentInChildren<Rotator>(true), nullptr) << kind->name << " spins in Survival";
            engine.scene().Destroy(sample);
        }
    engine.Step();
}

TEST_F(HazardContentTest, NodeMarkersAreOffInPlay) {
    size_t marked = 0;
    // An assertion that fails inside the lambda leaves only the lambda: the loops go on to the
    // next node, and the failed one is not added to marked.
    const auto check = [&](const Ref<GameObject>& node) {
        ASSERT_TRUE(node);
        const SpriteRenderer* marker = node->GetComponent<SpriteRenderer>();
        ASSERT_NE(marker, nullptr);
        EXPECT_FALSE(marker->enabled());
        ++marked;
    };
    for (const NodeGroup& group : controller->nodeGroups)
        for (const Ref<GameObject>& node : group.nodes) check(node);
    for (const Ref<GameObject>& point : controller->endlessSpawnpoints) check(point);
    // Guards against empty lists, with which the loops would check nothing and the test would
    // still pass.
    EXPECT_GT(marked, 50u);
}

TEST_F(HazardContentTest, EachLayerMeetsOnlyWhatItMust) {
    using namespace hazard_layers;
    const int block = block_layers::kBlock, ball = ball_layers::kBall, wall = playfield_layers::kWall,
              puck = playfield_layers::kPuck;
    // Comparing with the expected answer for all 32 layers tests both directions: the listed pairs
    // must meet, and each other pair must not. A pickup that began to meet the block layer would
    // fail here, at that layer's trace.
    for (int layer = 0; layer < 32; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(Meet(ball_layers::kBallWall, layer), layer == wall);
        EXPECT_EQ(Meet(kBuster, layer), layer == block);
        EXPECT_EQ(Meet(kPickup, layer), layer == 0 || layer == puck || layer == wall);
    }
    EXPECT_TRUE(Meet(ball, block)) << "a phasing ball's trigger must report blocks";
    EXPECT_TRUE(Meet(ball, puck));
    EXPECT_TRUE(Meet(ball, wall)) << "walls and the barrier";
    EXPECT_FALSE(Meet(ball, ball)) << "balls pass through one another";
    EXPECT_TRUE(Meet(kBullet, block));
    EXPECT_TRUE(Meet(kBullet, kBoulder));
    EXPECT_TRUE(Meet(kBullet, wall));
    EXPECT_FALSE(Meet(kBullet, ball));
    EXPECT_FALSE(Meet(kBullet, puck));
    EXPECT_TRUE(Meet(kBoulder, puck));
    EXPECT_TRUE(Meet(kBoulder, block));
    EXPECT_TRUE(Meet(kBoulder, ball));
    EXPECT_TRUE(Meet(kBoulder, wall));
}

TEST_F(HazardContentTest, APhasingBallPassesThroughABlockDamagingItAndStaysInTheField) {
    GameObject& blockObject = Spawn("Block", {2.0f, 2.0f});
    engine.Step();
    Block& block = *blockObject.GetComponent<Block>();
    // The block is read again after the loop, so it gets plenty of health to still be there once
    // the ball has damaged it.
    block.health = 50.0f;

    Ball& ball = *Spawn("Ball", {0.0f, 2.0f}).GetComponent<Ball>();
    engine.Step();
    ball.rb->SetGravityScale(0.0f);
    ball.Phase();
    ball.rb->SetVelocity(Vector2(5.0f, 0.0f));
    // The ball should be on its way back by the end, so its greatest x is recorded along the way
    // instead of being read from its last position.
    float furthest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        // Sideways speed is kept, sign included, while vertical speed is cleared before each step.
        // The ball therefore stays level with the block at y 2, and a bounce off the wall still
        // shows as a negative x velocity.
        ball.rb->SetVelocity(Vector2(ball.rb->velocity().x, 0.0f));
        engine.Step();
        furthest = std::max(furthest, ball.transform().position().x);
    }
    EXPECT_LT(block.health, 50.0f) << "the block took the ball's damage";
    EXPECT_GT(furthest, 2.6f) << "the ball went through the block";
    EXPECT_LT(furthest, FieldDef{}.rightX) << "the wall kept it in";
    EXPECT_LT(ball.rb->velocity().x, 0.0f) << "it bounced off the wall";
}

TEST_F(HazardContentTest, ASplitPickupFallsThroughABlockOntoThePuckAndSplitsTheBall) {
    Spawn("Block", {0.0f, -2.4f});
    Ball& ball = *Spawn("Ball", {2.0f, 3.0f}).GetComponent<Ball>();
    // Read before the split, since the original ball may not outlive it. At least two points are
    // needed, or the final count could equal that of a ball that never split.
    const size_t splitPoints = ball.splitPoints.size();
    ASSERT_GE(splitPoints, 2u);
    Ref<GameObject> pickup = &Spawn("Split Powerup", {0.0f, -1.6f});
    // The Ref turns empty once the pickup is destroyed, which ends the loop early. A pickup
    // resting on the block at y -2.4 would still exist after 180 steps.
    for (int i = 0; i < 180 && pickup; ++i) engine.Step();
    EXPECT_FALSE(pickup);
    engine.Step();
    // The total equals the number of split points, so two points leave two balls in all, not
    // three.
    EXPECT_EQ(Count<Ball>(), splitPoints);
}

// Only the first block is damaged by the test, so the second can be destroyed only by the first
// one's blast. Their centres are 0.72 apart on both axes, about 1.02 in a straight line, which the
// blast has to bridge.
TEST_F(HazardContentTest, NeighbouringExplosiveBlocksChainWithTheRealBlast) {
    Ref<Block> first = Spawn("Explosive Block", {0.0f, 2.0f}).GetComponent<Block>();
    Ref<Block> second = Spawn("Explosive Block", {0.72f, 2.72f}).GetComponent<Block>();  // a diagonal neighbour
    engine.Step();
    first->health = 1.0f;
    second->health = 1.0f;
    first->TakeDamage(1);
    for (int i = 0; i < 10; ++i) engine.Step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(HazardContentTest, ABoulderOnThePuckEndsItAndABulletBreaksOneInFlight) {
    GameObject& boulder = Spawn("Boulder", {0.0f, -2.8f});
    (void)boulder;
    Puck* puck = engine.scene().FindObjectOfType<Puck>();
    ASSERT_NE(puck, nullptr);
    ASSERT_TRUE(puck->inPlay());
    for (int i = 0; i < 180 && puck->inPlay(); ++i) engine.Step();
    EXPECT_FALSE(puck->inPlay());
    engine.Step();
    // The boulder must be gone as well, which also leaves the field free of boulders for the
    // second half of the test.
    EXPECT_EQ(Count<Boulder>(), 0u);

    Ref<GameObject> target = &Spawn("Boulder", {0.0f, 2.0f});
    target->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    engine.Step();
    // Speed is cleared only after a step, so whatever motion the boulder picked up in its first
    // frame is dropped and it hangs at y 2, straight above the bullet.
    target->GetComponent<Rigidbody2D>()->SetVelocity(Vector2(0.0f, 0.0f));
    // No velocity is given here: the bullet has to climb the two units by itself and break the
    // boulder within 60 steps.
    Spawn("Player Bullet", {0.0f, 0.0f});
    for (int i = 0; i < 60 && target; ++i) engine.Step();
    EXPECT_FALSE(target);
}

}  // namespace
}  // namespace game
