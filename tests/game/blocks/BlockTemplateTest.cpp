// The block templates: what the stage builder, the controller and the block itself count on.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scene/BlockContent.h"
#include "game/scene/SceneContent.h"
#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace game;
using engine::GameObject;
using engine::Template;

// The engine is declared before the content because the content is constructed from it, and
// members are built in the order of their declaration. SetUp adds the managers and the templates,
// so a test finds everything ready and only has to spawn.
struct BlockTemplateTest : ::testing::Test {
    engine::Engine e;
    SceneContent content{e};
    BlockTemplates blocks;
    GameManager* controller = nullptr;

    void SetUp() override {
        e.scene().CreateObject("Save").AddComponent<SaveManager>();
        controller = &e.scene().CreateObject("Game").AddComponent<GameManager>();
        blocks = BuildBlockTemplates(content);
    }

    // Tests that cover all kinds loop over this list, so a new kind goes untested by them until it
    // is added here.
    std::vector<const Template*> All() const {
        return {blocks.basic, blocks.bar, blocks.armoured, blocks.explosive, blocks.treasure};
    }
};

TEST_F(BlockTemplateTest, EveryKindIsBuiltAndDistinct) {
    const std::vector<const Template*> all = All();
    for (const Template* t : all) ASSERT_NE(t, nullptr);
    // A set drops repeated pointers, so equal sizes mean that no two kinds share a template.
    EXPECT_EQ(std::set<const Template*>(all.begin(), all.end()).size(), all.size());
}

TEST_F(BlockTemplateTest, EachKindCarriesWhatItsLifeNeeds) {
    for (const Template* t : All()) {
        SCOPED_TRACE(t->name);
        // No step follows the spawn, so everything below describes the block as the template built
        // it, before its own set-up has changed anything.
        GameObject& root = e.scene().Spawn(*t, {});
        const Block* block = root.GetComponent<Block>();
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(root.CompareTag("Block"));

        // The asserts on pointers come before their use and end the test at once, where an
        // expectation would carry on into a null pointer.
        ASSERT_TRUE(block->blockCollider);
        EXPECT_TRUE(block->blockCollider->enabled());
        EXPECT_TRUE(block->blockCollider->gameObject().CompareTag("Block"));
        ASSERT_TRUE(block->shieldCollider);
        // The block starts with its solid collider on and the shield's off, the lowered state from
        // which the shield cycle begins.
        EXPECT_FALSE(block->shieldCollider->enabled());
        EXPECT_TRUE(block->shieldCollider->gameObject().CompareTag("Shield"));

        ASSERT_TRUE(block->graphic);
        // The picture starts hidden and is shown by the block itself in its first frames, as the
        // last test confirms.
        EXPECT_FALSE(block->graphic->activeSelf());
        ASSERT_TRUE(block->shieldInner && block->shieldOuter && block->endStageMagnet);
        EXPECT_FALSE(block->shieldInner->activeSelf());
        EXPECT_FALSE(block->shieldOuter->activeSelf());
        EXPECT_FALSE(block->endStageMagnet->activeSelf());

        ASSERT_GE(block->healthLevelRequirements.size(), 4u);
        // The requirements must rise strictly, since two equal neighbours would leave no levels
        // between them.
        for (size_t i = 1; i < 4; ++i)
            EXPECT_GT(block->healthLevelRequirements[i], block->healthLevelRequirements[i - 1]);
        EXPECT_GT(block->healthLevelRequirements[0], 1) << "level 1 starts with one-hit blocks";

        // Five different sprites are needed, one more than the four requirements compared above.
        ASSERT_EQ(block->lvSprites.size(), 5u);
        EXPECT_EQ(std::set<engine::Sprite>(block->lvSprites.begin(), block->lvSprites.end()).size(), 5u);
        ASSERT_FALSE(block->colorSprites.empty());
        // Only the first colour is required to hold a sprite; the rest are not checked.
        EXPECT_TRUE(block->colorSprites[0]);
        EXPECT_FALSE(block->mainSprites.empty());

        ASSERT_TRUE(block->animator);
        EXPECT_TRUE(block->animator->HasState("Block Spawn"));
        EXPECT_TRUE(block->animator->HasState("Block Hit"));
        ASSERT_TRUE(block->shieldAnimator);
        EXPECT_TRUE(block->shieldAnimator->HasState("Shield Pulse"));
        EXPECT_TRUE(block->hitSound);
        EXPECT_NE(block->breakEffect, nullptr);
        EXPECT_NE(block->breakEffectMute, nullptr);
        EXPECT_NE(block->breakEffect, block->breakEffectMute);
    }
}

TEST_F(BlockTemplateTest, TheKindsDifferWhereTheirNamesSay) {
    // Each call spawns another block and reads it before any step, so the comparisons see the
    // values from the template and not the outcome of a roll.
    auto block = [&](const Template* t) -> const Block& { return *e.scene().Spawn(*t, {}).GetComponent<Block>(); };
    EXPECT_TRUE(block(blocks.bar).randomlyRotate);
    EXPECT_FALSE(block(blocks.basic).randomlyRotate);
    EXPECT_TRUE(block(blocks.explosive).explosive);
    EXPECT_FALSE(block(blocks.basic).explosive);
    // Chances are compared between kinds and not with fixed numbers, so they can be tuned as long
    // as the order holds.
    EXPECT_GT(block(blocks.armoured).percentChanceForShield, block(blocks.basic).percentChanceForShield);
    EXPECT_GT(block(blocks.treasure).percentChanceForPowerup, block(blocks.basic).percentChanceForPowerup);
}

TEST_F(BlockTemplateTest, ASpawnedBlockAppearsPlaysItsBreakEffectAndTidiesItAway) {
    controller->currentLevel = 1;
    GameObject& root = e.scene().Spawn(*blocks.basic, {});
    Block& block = *root.GetComponent<Block>();
    // Twenty frames let the block finish appearing before its picture and health are read.
    for (int i = 0; i < 20; ++i) e.Step();
    EXPECT_TRUE(block.graphic->activeSelf());
    // Level 1 lies below the first requirement, so the block has one health and the single hit
    // below breaks it.
    EXPECT_EQ(block.health, 1.0f);
    block.TakeDamage(1);
    e.Step();
    // The spawned object is looked up by its template's name. From here on the references to the
    // block and its root must not be used, because both are gone.
    EXPECT_EQ(e.scene().Find(blocks.basic->name), nullptr);
    EXPECT_NE(e.scene().Find("Block Break Effect"), nullptr);
    for (int i = 0; i < 60; ++i) e.Step();
    EXPECT_EQ(e.scene().Find("Block Break Effect"), nullptr) << "effects remove themselves";
}

}  // namespace
