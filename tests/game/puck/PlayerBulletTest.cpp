// The gun's bullet: straight up, one point off the first block, boulders smashed on the way,
// used up by a shield or anything else.

#include <gtest/gtest.h>

#include "game/blocks/Boulder.h"
#include "game/puck/PlayerBullet.h"
#include "tests/game/blocks/HazardFixture.h"

namespace game::testing {
namespace {

// Supplies a bullet template wired to counters, so a test can tell which effect appeared, how
// often and where. Each test fires one bullet from the origin at something standing on the line x
// = 0.
class PlayerBulletTest : public HazardTest {
protected:
    // The reference points into an object the scene owns and is good only while the bullet lives.
    // Tests that wait for its end hold a Ref instead, which reads false once the bullet is gone.
    PlayerBullet& Fire(Vector2 from, Rotation rotation = {}) {
        return *engine.scene().Spawn(bulletTemplate, from, rotation).GetComponent<PlayerBullet>();
    }

    Counted hitEffect{"Bullet Hit"};
    Counted shieldHitEffect{"Bullet Shield Hit"};
    Counted boulderBreak{"Boulder Break"};
    // Declared after the three counters because its builder takes the addresses of two of their
    // prefabs, and members are constructed in declaration order.
    Template bulletTemplate{"Bullet", [this](GameObject& root) {
                                Rigidbody2D& body = Body(root, 0.05f, 0.0f);
                                auto& bullet = root.AddComponent<PlayerBullet>();
                                bullet.rb = &body;
                                bullet.hitEffect = &hitEffect.prefab;
                                bullet.shieldHitEffect = &shieldHitEffect.prefab;
                                bullet.speed = 10.0f;
                            }};
};

TEST_F(PlayerBulletTest, LaunchIsStraightUpWhateverItsTurn) {
    PlayerBullet& bullet = Fire({0.0f, 0.0f}, Rotation::Euler(40.0f));
    engine.Step();
    EXPECT_NEAR(bullet.rb->velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(bullet.rb->velocity().y, 10.0f, 1e-4f);
}

TEST_F(PlayerBulletTest, ABlockTakesExactlyOneIndirectPointAndTheBulletIsSpent) {
    // The block spans y from 1.7 to 2.3. At 10 units per second the bullet needs about 0.17 s to
    // reach it, far less than the 120 steps allowed.
    Block& block = BlockAt({0.0f, 2.0f}, {0.6f, 0.6f}, 3.0f);
    SetUpBlocks();
    Ref<PlayerBullet> bullet = &Fire({0.0f, 0.0f});
    ASSERT_TRUE(StepUntil([&] { return !bullet; }, 120));
    EXPECT_FLOAT_EQ(block.health, 2.0f);
    EXPECT_EQ(block.directHits(), 0);
    EXPECT_EQ(hitEffect.count, 1);
    EXPECT_EQ(shieldHitEffect.count, 0);
    // Where it struck: the block's lower face.
    EXPECT_NEAR(hitEffect.at[0].y, 1.7f, 0.06f);
}

TEST_F(PlayerBulletTest, AShieldTakesNoDamageAndShowsItsOwnEffect) {
    // The block's own collider is off while its shield is up.
    Block& block = BlockAt({0.0f, 2.0f}, {0.6f, 0.6f}, 3.0f);
    GameObject& shield = engine.scene().CreateObject("Shield", &block.transform());
    shield.SetTag("Shield");
    shield.AddComponent<BoxCollider2D>().SetSize(Vector2(0.8f, 0.8f));
    SetUpBlocks();
    block.blockCollider->SetEnabled(false);

    Ref<PlayerBullet> bullet = &Fire({0.0f, 0.0f});
    ASSERT_TRUE(StepUntil([&] { return !bullet; }, 120));
    // The health must still be the full 3, so the hit does not pass through the shield to its
    // parent block.
    EXPECT_FLOAT_EQ(block.health, 3.0f);
    EXPECT_EQ(shieldHitEffect.count, 1);
    EXPECT_EQ(hitEffect.count, 0);
}

TEST_F(PlayerBulletTest, ABoulderIsSmashedAndTheBulletFliesOn) {
    GameObject& boulderObject = engine.scene().CreateObject("Boulder");
    boulderObject.SetTag("Boulder");
    boulderObject.transform().SetPosition(Vector2(0.0f, 1.0f));
    Body(boulderObject, 0.25f, 0.0f);
    boulderObject.AddComponent<Boulder>().breakEffect = &boulderBreak.prefab;  // no body: no launch
    Ref<GameObject> boulder = &boulderObject;

    Ref<PlayerBullet> bullet = &Fire({0.0f, 0.0f});
    ASSERT_TRUE(StepUntil([&] { return boulderBreak.count > 0; }, 120));
    // One step beyond the break the boulder must be gone and the bullet still there, so a bullet
    // that vanished just after the contact would fail here.
    engine.Step();
    EXPECT_FALSE(boulder);
    EXPECT_TRUE(bullet);
    EXPECT_EQ(hitEffect.count, 0);
    EXPECT_EQ(shieldHitEffect.count, 0);
}

TEST_F(PlayerBulletTest, AnyOtherSurfaceUsesItUpWithTheHitEffect) {
    StaticBox("Untagged", {0.0f, 3.0f}, {6.0f, 0.3f});
    Ref<PlayerBullet> bullet = &Fire({0.0f, 0.0f});
    ASSERT_TRUE(StepUntil([&] { return !bullet; }, 120));
    EXPECT_EQ(hitEffect.count, 1);
    EXPECT_EQ(shieldHitEffect.count, 0);
}

TEST_F(PlayerBulletTest, OnlyTheFirstOfTwoBlocksStruckAtOnceIsHit) {
    // The bullet arrives where two blocks meet, touching both in the same step.
    Block& left = BlockAt({-0.3f, 2.0f}, {0.6f, 0.6f}, 3.0f);
    // The left block covers x from -0.6 to 0 and the right one from 0 to 0.6, so their seam lies
    // on the bullet's path.
    Block& right = BlockAt({0.3f, 2.0f}, {0.6f, 0.6f}, 3.0f);
    SetUpBlocks();
    Ref<PlayerBullet> bullet = &Fire({0.0f, 0.0f});
    ASSERT_TRUE(StepUntil([&] { return !bullet; }, 120));
    // The sum is checked because either block may be the one struck first: 3 + 3 - 1 = 5, while a
    // bullet that hurt both would leave 4.
    EXPECT_FLOAT_EQ(left.health + right.health, 5.0f);
    EXPECT_EQ(hitEffect.count, 1);
}

}  // namespace
}  // namespace game::testing
