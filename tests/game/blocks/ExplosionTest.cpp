// Explosions: one indirect point per block collider in reach, nothing for what isn't a live
// block collider.

#include <gtest/gtest.h>

#include "game/blocks/Explosion.h"
#include "tests/game/blocks/HazardFixture.h"

namespace game::testing {
namespace {

class ExplosionTest : public HazardTest {
protected:
    void Blast(Vector2 at, float radius = 1.0f) {
        blastRadius = radius;
        engine.scene().Spawn(explosionTemplate, at);
        engine.Step();
    }

    float blastRadius = 1.0f;
    Template explosionTemplate{"Explosion",
                               [this](GameObject& root) { root.AddComponent<Explosion>().radius = blastRadius; }};
};

TEST_F(ExplosionTest, EveryBlockInReachLosesOnePointAsAnIndirectHit) {
    Block& near = BlockAt({1.1f, 0.0f}, {0.6f, 0.6f}, 3.0f);  // its edge lies 0.8 away
    Block& diagonal = BlockAt({-0.8f, 0.8f}, {0.6f, 0.6f}, 3.0f);
    Block& far = BlockAt({2.5f, 0.0f}, {0.6f, 0.6f}, 3.0f);
    SetUpBlocks();

    Blast({0.0f, 0.0f});

    EXPECT_FLOAT_EQ(near.health, 2.0f);
    EXPECT_FLOAT_EQ(diagonal.health, 2.0f);
    EXPECT_FLOAT_EQ(far.health, 3.0f);
    // Indirect: no hit counted against the block's worth.
    EXPECT_EQ(near.directHits(), 0);
}

TEST_F(ExplosionTest, ABlockWithTwoCollidersInReachLosesTwo) {
    Block& block = BlockAt({0.0f, 0.0f}, {0.6f, 0.6f}, 5.0f);
    GameObject& wing = engine.scene().CreateObject("Wing", &block.transform());
    wing.SetTag("Block");
    wing.transform().SetLocalPosition(Vector3(0.5f, 0.0f));
    wing.AddComponent<BoxCollider2D>().SetSize(Vector2(0.3f, 0.3f));
    SetUpBlocks();

    Blast({0.2f, 0.0f});

    EXPECT_FLOAT_EQ(block.health, 3.0f);
}

TEST_F(ExplosionTest, OnlyLiveBlockCollidersCount) {
    // A block with its shield up: its own collider is off, the shield tagged "Shield" is on.
    Block& shielded = BlockAt({0.5f, 0.0f}, {0.6f, 0.6f}, 3.0f);
    GameObject& shield = engine.scene().CreateObject("Shield", &shielded.transform());
    shield.SetTag("Shield");
    shield.AddComponent<BoxCollider2D>().SetSize(Vector2(0.8f, 0.8f));
    // Something untagged, and a tagged collider with no block anywhere above it.
    StaticBox("Untagged", {-0.5f, 0.0f}, {0.5f, 0.5f});
    StaticBox("Block", {0.0f, 0.6f}, {0.4f, 0.4f});
    SetUpBlocks();
    shielded.blockCollider->SetEnabled(false);
    engine.Step();

    Blast({0.0f, 0.0f});

    EXPECT_FLOAT_EQ(shielded.health, 3.0f);
}

TEST_F(ExplosionTest, AnExplosionWithNothingInReachDoesNothingAndLeavesItsObject) {
    Block& far = BlockAt({3.0f, 3.0f}, {0.6f, 0.6f}, 2.0f);
    SetUpBlocks();
    Ref<GameObject> blast = &engine.scene().Spawn(explosionTemplate, Vector3(0.0f, 0.0f));
    Steps(3);
    EXPECT_FLOAT_EQ(far.health, 2.0f);
    // Removal is the template's business, not the behaviour's.
    EXPECT_TRUE(blast);
}

}  // namespace
}  // namespace game::testing
