// What a block may become at set-up and what it leaves when it breaks: the three role rolls,
// the shield's timing and the protection it gives, the main drop's first-rule-wins order, the
// cuboid drop, and explosive neighbours that set each other off.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/blocks/Block.h"
#include "game/blocks/Explosion.h"
#include "game/puck/PlayerBullet.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Animator.h"
#include "tests/game/balls/SplitBallFixture.h"

namespace game::testing {
namespace {

// A test fills in the recipe, spawns blocks, and lets a step run their set-up, where the roles are
// rolled. The templates for drops build nothing and only raise a counter under their own name, so
// thousands of breaks can be tallied cheaply.
class BlockRolesTest : public SplitBallTest {
protected:
    /// What a block of the test template is made of; set before spawning.
    struct Recipe {
        // Left off, the block gets no colliders and its two collider pointers stay unset, so any
        // test that reads them must turn this on.
        bool withColliders = false;
        bool explosive = false;
        bool shield = false;
        bool canHaveShield = false;
        float percentChanceForShield = 0.0f;
        int levelRequiredForShield = 0;
        bool canHavePowerups = false;
        float percentChanceForPowerup = 0.0f;
        bool canDropBoulder = false;
        float percentChanceForBoulder = 0.0f;
        int levelToBeginDroppingBoulders = 3;
        bool dropCuboids = false;
        float percentChanceForCuboids = 0.0f;
        int maxCuboids = 0;
        // This must not exceed the three powerup names registered in SetUp. Looking up a missing
        // name in the map would create an empty entry and put a null template in the block's list.
        int powerupKinds = 3;
    } recipe;

    void SetUp() override {
        SplitBallTest::SetUp();
        // Classic mode with health below eight is the setting in which health drops can happen, so
        // tests that need exact counts of other drops have to allow for them or switch it off.
        controller->classicMode = true;
        controller->health = 3;
        controller->currentLevel = 1;
        for (const char* name : {"Explosion", "Health", "Boulder", "Cuboid", "Powerup 0", "Powerup 1", "Powerup 2"})
            drops[name] = std::make_unique<Template>(Template{name, [this, name](GameObject&) { ++dropped[name]; }});
    }

    Block& SpawnBlock(Vector2 at = {0.0f, 2.0f}) {
        return *engine.scene().Spawn(blockTemplate, at).GetComponent<Block>();
    }
    /// `n` blocks set up and broken at once; drops are counted in `dropped`.
    std::vector<Ref<Block>> SetUpBlocks(int n) {
        std::vector<Ref<Block>> blocks;
        for (int i = 0; i < n; ++i) blocks.emplace_back(&SpawnBlock({0.0f, 2.0f}));
        // A single step runs the set-up of the whole batch, and the rolled roles can be read only
        // after it.
        engine.Step();
        return blocks;
    }
    void BreakAll(const std::vector<Ref<Block>>& blocks) {
        // The tally restarts here, so the counts after a call belong to that batch alone.
        dropped.clear();
        for (const Ref<Block>& block : blocks)
            if (block) block->TakeIndirectDamage(100);
        engine.Step();
    }
    // After a clear the names may be absent from the map, and indexing then adds them with a count
    // of zero.
    int Powerups() { return dropped["Powerup 0"] + dropped["Powerup 1"] + dropped["Powerup 2"]; }

    std::map<std::string, std::unique_ptr<Template>> drops;
    std::map<std::string, int> dropped;
    Template explosionTemplate{"Real Explosion",
                               [](GameObject& root) { root.AddComponent<Explosion>().radius = 1.0f; }};
    bool realExplosion = false;

    Template blockTemplate{"Block", [this](GameObject& root) {
                               Scene& scene = root.scene();
                               root.SetTag("Block");
                               auto& block = root.AddComponent<Block>();
                               // The recipe is read afresh at every spawn, so a change affects
                               // later blocks and leaves those already standing as they were.
                               const Recipe& r = recipe;
                               block.healthLevelRequirements = {100, 100, 100, 100};
                               block.explosive = r.explosive;
                               block.explosionTemplate = realExplosion ? &explosionTemplate : drops["Explosion"].get();
                               block.shield = r.shield;
                               block.canHaveShield = r.canHaveShield;
                               block.percentChanceForShield = r.percentChanceForShield;
                               block.levelRequiredForShield = r.levelRequiredForShield;
                               block.canHavePowerups = r.canHavePowerups;
                               block.percentChanceForPowerup = r.percentChanceForPowerup;
                               for (int k = 0; k < r.powerupKinds; ++k)
                                   block.powerups.push_back(drops["Powerup " + std::to_string(k)].get());
                               block.canDropBoulder = r.canDropBoulder;
                               block.percentChanceForBoulder = r.percentChanceForBoulder;
                               block.levelToBeginDroppingBoulders = r.levelToBeginDroppingBoulders;
                               block.boulder = drops["Boulder"].get();
                               block.healthDrop = drops["Health"].get();
                               block.cuboid = drops["Cuboid"].get();
                               block.dropCuboids = r.dropCuboids;
                               block.percentChanceForCuboids = r.percentChanceForCuboids;
                               block.maxCuboids = r.maxCuboids;

                               GameObject& inner = scene.CreateObject("Shield Inner", &root.transform());
                               // The shield parts start hidden, so if a test finds them active,
                               // the block itself has shown them.
                               inner.SetActive(false);
                               GameObject& outer = scene.CreateObject("Shield Outer", &root.transform());
                               auto& pulse = outer.AddComponent<Animator>();
                               auto clip = std::make_shared<AnimationClip>();
                               clip->name = "Shield Pulse";
                               clip->length = 0.3f;
                               pulse.AddState(clip);
                               outer.SetActive(false);
                               block.shieldInner = &inner;
                               block.shieldOuter = &outer;
                               block.shieldAnimator = &pulse;
                               // The shield parts above are built either way, and only the
                               // colliders depend on the recipe.
                               if (!r.withColliders) return;
                               auto& solid = root.AddComponent<BoxCollider2D>();
                               solid.SetSize(Vector2(0.6f, 0.6f));
                               GameObject& shieldObject = scene.CreateObject("Shield", &root.transform());
                               shieldObject.SetTag("Shield");
                               auto& shieldCollider = shieldObject.AddComponent<BoxCollider2D>();
                               // The shield box reaches 0.38 from the centre and the solid box
                               // 0.30, so a raised shield stands out by 0.08 on each side and is
                               // met first.
                               shieldCollider.SetSize(Vector2(0.76f, 0.76f));
                               shieldCollider.SetEnabled(false);
                               block.blockCollider = &solid;
                               block.shieldCollider = &shieldCollider;
                           }};
};

// ---- the rolls ----

TEST_F(BlockRolesTest, AboutOneBlockInTenBecomesAPowerupBlockAtTenPercentAndNoneAtZero) {
    recipe.canHavePowerups = true;
    recipe.percentChanceForPowerup = 10.0f;
    int powerupBlocks = 0;
    for (const Ref<Block>& block : SetUpBlocks(1000)) powerupBlocks += block->isPowerupBlock() ? 1 : 0;
    // A thousand rolls at ten percent give 100 on average with a standard deviation of about 9.5,
    // so the bounds lie a little over three deviations out.
    EXPECT_GT(powerupBlocks, 70);
    EXPECT_LT(powerupBlocks, 130);

    recipe.percentChanceForPowerup = 0.0f;
    for (const Ref<Block>& block : SetUpBlocks(300)) EXPECT_FALSE(block->isPowerupBlock());
}

TEST_F(BlockRolesTest, BouldersStartAtTheirLevelAndNeverOnAPowerupBlock) {
    recipe.canDropBoulder = true;
    recipe.percentChanceForBoulder = 100.0f;
    recipe.canHavePowerups = true;
    recipe.percentChanceForPowerup = 40.0f;

    controller->currentLevel = 2;
    for (const Ref<Block>& block : SetUpBlocks(200)) EXPECT_FALSE(block->isBoulderBlock());

    controller->currentLevel = 3;
    int powerupBlocks = 0;
    for (const Ref<Block>& block : SetUpBlocks(200)) {
        // Two flags that differ mean exactly one role. The powerup roll comes first, and a block
        // that fails it goes on to the boulder roll, which cannot fail at 100 percent.
        EXPECT_NE(block->isPowerupBlock(), block->isBoulderBlock());
        powerupBlocks += block->isPowerupBlock() ? 1 : 0;
    }
    // About 80 of the 200 are expected. If the certain boulder roll won instead, there would be
    // none.
    EXPECT_GT(powerupBlocks, 40);
}

TEST_F(BlockRolesTest, TheShieldRollStartsAtItsLevelAndNeverClearsATemplateShield) {
    recipe.canHaveShield = true;
    recipe.percentChanceForShield = 100.0f;
    recipe.levelRequiredForShield = 4;
    controller->currentLevel = 3;
    for (const Ref<Block>& block : SetUpBlocks(50)) EXPECT_FALSE(block->shield);
    controller->currentLevel = 4;
    for (const Ref<Block>& block : SetUpBlocks(50)) EXPECT_TRUE(block->shield);

    // With the roll forbidden and the level too low, the shield can only come from the template,
    // so set-up must leave that flag alone.
    recipe.canHaveShield = false;
    recipe.shield = true;
    controller->currentLevel = 1;
    for (const Ref<Block>& block : SetUpBlocks(20)) EXPECT_TRUE(block->shield);
}

// ---- the shield ----

TEST_F(BlockRolesTest, AShieldShowsAfterASecondFirstRisesWithinSixThenCyclesEvery3Point2) {
    recipe.withColliders = true;
    recipe.shield = true;
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        // Blocks of earlier runs stay in the scene, so each run takes its own place, from x -2.4
        // to 2.4 in steps of 1.2. The runs are repeated because the time of the first rise varies.
        Block& block = SpawnBlock({static_cast<float>(run) * 1.2f - 2.4f, 2.0f});
        engine.Step();  // set-up
        const float setUp = engine.time.time();
        std::vector<float> changes;  // times at which the shield went up or down
        bool wasUp = false;
        bool shownEarly = false;
        // Sixteen seconds suffice even for the latest start: a rise at 6 is followed by changes at
        // 9.2, 12.4 and 15.6, and three changes are required below.
        while (engine.time.time() - setUp < 16.0f) {
            engine.Step();
            const float t = engine.time.time() - setUp;
            // The limit lies just over one frame short of a second, so a shield that appears on
            // the frame nearest to one second does not count as early.
            if (t < 0.98f && block.shieldOuter->activeSelf()) shownEarly = true;
            const bool up = block.shieldCollider->enabled();
            // The two colliders trade places: at every step exactly one of them is on, so the
            // block is neither open to both kinds of contact nor without any.
            EXPECT_NE(up, block.blockCollider->enabled());
            if (up != wasUp) {
                changes.push_back(t);
                if (up) {
                    EXPECT_EQ(block.shieldAnimator->CurrentState(), "Shield Pulse");
                }
                wasUp = up;
            }
            if (t > 1.05f) {
                EXPECT_TRUE(block.shieldOuter->activeSelf());
                EXPECT_TRUE(block.shieldInner->activeSelf());
            }
        }
        EXPECT_FALSE(shownEarly);
        ASSERT_GE(changes.size(), 3u);
        EXPECT_GE(changes[0], 1.0f);
        // Changes are noticed only at the end of a frame, hence the allowance of one and a half
        // frames.
        EXPECT_LE(changes[0], 6.0f + 1.5f / 60.0f);
        // Both directions of change are in the list, so the shield stays up as long as it stays
        // down. After a rise at 2.0 it falls at 5.2 and rises again at 8.4.
        for (size_t i = 1; i < changes.size(); ++i) EXPECT_NEAR(changes[i] - changes[i - 1], 3.2f, 1.5f / 60.0f);
    }
}

TEST_F(BlockRolesTest, AnUnshieldedBlockNeverShowsOrRaisesAShield) {
    recipe.withColliders = true;
    Block& block = SpawnBlock();
    // Eight seconds outlast the six within which a shielded block would have raised its shield for
    // the first time.
    for (int i = 0; i < 8 * 60; ++i) engine.Step();
    EXPECT_FALSE(block.shieldOuter->activeSelf());
    EXPECT_FALSE(block.shieldCollider->enabled());
    EXPECT_TRUE(block.blockCollider->enabled());
}

TEST_F(BlockRolesTest, ARaisedShieldKeepsBallsBulletsAndBlastsOffAndALoweredOneDoesNot) {
    recipe.withColliders = true;
    recipe.shield = true;
    Block& block = SpawnBlock({0.0f, 2.0f});
    engine.Step();
    // Ample health keeps the block alive through the test and makes a single point of damage
    // visible. It is set after the step because set-up assigns health itself.
    block.health = 50.0f;
    // Waiting for the very moment of the rise leaves the full 3.2 seconds of protection for what
    // follows.
    ASSERT_TRUE(StepWhile([&] { return !block.shieldCollider->enabled(); }));
    engine.Step();

    // A ball thrown at it, a bullet fired at it and a blast beside it, all while it is up.
    Ball& ball = SpawnBall({-1.5f, 2.0f});
    engine.Step();
    // At speed 4 the ball needs about a quarter of a second to reach the shield, well within the
    // thirty steps below.
    ball.rb->SetVelocity(Vector2(4.0f, 0.0f));
    Template bulletTemplate{"Bullet", [](GameObject& root) {
                                auto& body = root.AddComponent<Rigidbody2D>();
                                body.SetGravityScale(0.0f);
                                root.AddComponent<CircleCollider2D>().SetRadius(0.05f);
                                auto& bullet = root.AddComponent<PlayerBullet>();
                                bullet.rb = &body;
                                bullet.speed = 8.0f;
                            }};
    engine.scene().Spawn(bulletTemplate, Vector3(0.0f, 0.5f));
    // This blast of radius 1 is 1.03 from the block's centre but only 0.63 from the solid box's
    // corner at (0.3, 2.3). It is therefore in reach of the block, and only the raised shield can
    // account for the health staying at 50.
    engine.scene().Spawn(explosionTemplate, Vector3(0.5f, 2.9f));
    for (int i = 0; i < 30; ++i) engine.Step();
    ASSERT_TRUE(block.shieldCollider->enabled()) << "the test outlasted the raise";
    EXPECT_FLOAT_EQ(block.health, 50.0f);
    // The ball was stopped at the shield's face, not let through to the block.
    EXPECT_LT(ball.transform().position().x, -0.38f - 0.14f);

    // Lowered: the same blast hurts.
    ASSERT_TRUE(StepWhile([&] { return block.shieldCollider->enabled(); }));
    engine.Step();
    engine.scene().Spawn(explosionTemplate, Vector3(0.5f, 2.9f));
    engine.Step();
    // One point lost from 50 also shows that the ball, the bullet and the first blast had cost
    // nothing.
    EXPECT_FLOAT_EQ(block.health, 49.0f);
}

// ---- the drops ----

TEST_F(BlockRolesTest, AnExplosiveBlockDropsOnlyItsBlastWhateverItsRoles) {
    recipe.explosive = true;
    recipe.canHavePowerups = true;
    recipe.percentChanceForPowerup = 100.0f;
    BreakAll(SetUpBlocks(300));
    // Every break must give its blast. If the health roll of one in a hundred came first, about
    // three of the 300 would be expected to drop health instead.
    EXPECT_EQ(dropped["Explosion"], 300);
    EXPECT_EQ(Powerups(), 0);
    EXPECT_EQ(dropped["Health"], 0);
    EXPECT_EQ(dropped["Boulder"], 0);
}

TEST_F(BlockRolesTest, AHealthDropIsOneBreakInAHundredInClassicBelowEightAndReplacesTheRoleDrop) {
    recipe.canHavePowerups = true;
    recipe.percentChanceForPowerup = 100.0f;
    BreakAll(SetUpBlocks(3000));
    // Thirty health drops are expected in 3000 breaks, with a standard deviation of about 5.5, so
    // the bounds leave more than three deviations on either side.
    EXPECT_GT(dropped["Health"], 12);
    EXPECT_LT(dropped["Health"], 55);
    // Exactly one drop per break: a health drop stands in for the powerup.
    EXPECT_EQ(dropped["Health"] + Powerups(), 3000);
    // Roughly 2970 powerups shared evenly among three kinds make about 990 each, so 800 is a loose
    // floor that still exposes a kind which is seldom picked.
    for (int k = 0; k < 3; ++k) EXPECT_GT(dropped["Powerup " + std::to_string(k)], 800);

    struct Case {
        bool classic;
        int health;
    };
    // Each case breaks just one of the two conditions: the first leaves classic mode at a low
    // health, the second stays in it at exactly eight, which is already too high. About 15 health
    // drops would be expected in 1500 breaks if either condition were ignored.
    for (const Case c : {Case{false, 3}, Case{true, 8}}) {
        SCOPED_TRACE(c.health);
        controller->classicMode = c.classic;
        controller->health = c.health;
        BreakAll(SetUpBlocks(1500));
        EXPECT_EQ(dropped["Health"], 0);
        EXPECT_EQ(Powerups(), 1500);
    }
}

TEST_F(BlockRolesTest, ABoulderBlockDropsItsBoulder) {
    controller->currentLevel = 3;
    recipe.canDropBoulder = true;
    recipe.percentChanceForBoulder = 100.0f;
    // Outside classic mode no health drop can take the boulder's place, so the count can be exact.
    controller->classicMode = false;
    BreakAll(SetUpBlocks(100));
    EXPECT_EQ(dropped["Boulder"], 100);
    EXPECT_EQ(Powerups(), 0);
}

TEST_F(BlockRolesTest, CuboidsDropBesideTheMainDropOneToTheMostAtOnce) {
    recipe.dropCuboids = true;
    recipe.percentChanceForCuboids = 100.0f;
    recipe.maxCuboids = 4;
    // An explosive block has a certain main drop, so one blast per break shows that the cuboids
    // are added to it and do not replace it.
    recipe.explosive = true;
    std::set<int> counts;
    for (int i = 0; i < 60; ++i) {
        // Blocks are broken one at a time because the tally then is the number drawn for that
        // single block.
        BreakAll(SetUpBlocks(1));
        counts.insert(dropped["Cuboid"]);
        EXPECT_EQ(dropped["Explosion"], 1);
    }
    // The draw includes both ends and is not zero. With four equally likely counts, sixty draws
    // miss one of them less than once in a million runs.
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4}));

    recipe.maxCuboids = 1;
    BreakAll(SetUpBlocks(100));
    EXPECT_EQ(dropped["Cuboid"], 100);

    // The chance is still 100 percent here, so the switch alone has to prevent the drop.
    recipe.dropCuboids = false;
    BreakAll(SetUpBlocks(100));
    EXPECT_EQ(dropped["Cuboid"], 0);
}

TEST_F(BlockRolesTest, ExplosiveNeighboursSetEachOtherOff) {
    recipe.withColliders = true;
    recipe.explosive = true;
    realExplosion = true;
    int blasts = 0;
    Template countedExplosion{"Counted Explosion", [&blasts](GameObject& root) {
                                  ++blasts;
                                  root.AddComponent<Explosion>().radius = 1.0f;
                              }};
    // Blocks hold the address of this member, so assigning to it makes them spawn the counting
    // blast without any change to the block template.
    explosionTemplate = countedExplosion;

    Ref<Block> first = &SpawnBlock({0.0f, 2.0f});
    Ref<Block> second = &SpawnBlock({0.72f, 2.0f});
    // Blocks stand 0.72 apart with half-widths of 0.3. The first block's centre is 0.42 from the
    // near face of either neighbour, inside the radius of 1, while the second block's centre is
    // 1.14 from this one, outside it. One blast therefore reaches the sturdy block, and its health
    // goes from 3 to 2.
    Ref<Block> sturdy = &SpawnBlock({-0.72f, 2.0f});
    engine.Step();
    // Health is overwritten only after the step, since set-up would replace an earlier value.
    second->health = 1.0f;
    sturdy->health = 3.0f;
    first->TakeDamage(1);
    // The second block breaks through the first one's blast, so the chain gets a few frames to run
    // out before anything is counted.
    for (int i = 0; i < 5; ++i) engine.Step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(blasts, 2);
    // Each blast reached the sturdy block on the other side of the first, once.
    ASSERT_TRUE(sturdy);
    EXPECT_FLOAT_EQ(sturdy->health, 2.0f);
}

}  // namespace
}  // namespace game::testing
