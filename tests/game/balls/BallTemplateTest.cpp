// The ball template and the look arrays: what the rest of the game counts on finding.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/balls/Ball.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scene/BallContent.h"
#include "game/scene/SceneContent.h"
#include "platform/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace {

using namespace game;
using engine::CircleCollider2D;
using engine::GameObject;
using engine::Rigidbody2D;

// Tests spawn the template that the real content builds and inspect the parts of the result. The
// save and game managers are created first, since a ball takes its stored look through them.
struct BallTemplateTest : ::testing::Test {
    engine::Engine e;
    SceneContent content{e};
    const engine::Template* ballTemplate = nullptr;

    void SetUp() override {
        e.scene().CreateObject("Save").AddComponent<SaveManager>();
        e.scene().CreateObject("Game").AddComponent<GameManager>();
        ballTemplate = &BuildBallTemplate(content);
    }
};

TEST_F(BallTemplateTest, TheBallTagStandsOnTheRootAndOneColliderChild) {
    GameObject& root = e.scene().Spawn(*ballTemplate, {});
    EXPECT_TRUE(root.CompareTag("Ball"));
    // The root and its collider child both carry the tag, so a count by tag gives two per ball.
    EXPECT_EQ(e.scene().CountWithTag("Ball"), 2);
    int taggedChildren = 0;
    for (GameObject* tagged : e.scene().FindGameObjectsWithTag("Ball")) {
        if (tagged == &root) continue;
        ++taggedChildren;
        EXPECT_NE(tagged->GetComponent<CircleCollider2D>(), nullptr);
        EXPECT_EQ(tagged->transform().parent(), &root.transform());
    }
    EXPECT_EQ(taggedChildren, 1);
}

TEST_F(BallTemplateTest, TheThreeCollidersStartAsAnUnphasedBallNeedsThem) {
    GameObject& root = e.scene().Spawn(*ballTemplate, {});
    const Ball& ball = *root.GetComponent<Ball>();
    ASSERT_TRUE(ball.regularCollider && ball.triggerCollider && ball.wallCollider);
    EXPECT_TRUE(ball.regularCollider->enabled());
    EXPECT_FALSE(ball.regularCollider->isTrigger());
    // Only the solid regular collider is live on a fresh ball; the other two wait disabled, one a
    // trigger and one solid.
    EXPECT_FALSE(ball.triggerCollider->enabled());
    EXPECT_TRUE(ball.triggerCollider->isTrigger());
    EXPECT_FALSE(ball.wallCollider->enabled());
    EXPECT_FALSE(ball.wallCollider->isTrigger());
    // The side force finds the ball's body from the wall collider's object.
    const GameObject& wall = ball.wallCollider->gameObject();
    EXPECT_TRUE(wall.CompareTag("Ball Wall Collider"));
    EXPECT_EQ(wall.GetComponentInParent<Rigidbody2D>(), ball.rb.get());
    EXPECT_NE(ball.rb.get(), nullptr);
}

TEST_F(BallTemplateTest, EveryPartTheBallUsesIsSet) {
    GameObject& root = e.scene().Spawn(*ballTemplate, {});
    const Ball& ball = *root.GetComponent<Ball>();
    EXPECT_TRUE(ball.ballSprite && ball.trail && ball.ballTrail && ball.phaseEffect && ball.puckHitSound);
    // Boosts recolour trail, while ballTrail takes the width and material of the chosen look. One
    // renderer for both would mix the two.
    EXPECT_NE(ball.trail.get(), ball.ballTrail.get());
    EXPECT_EQ(ball.ballTemplate, ballTemplate) << "split children are balls like it";
    EXPECT_NE(ball.hitEffect, nullptr);
    EXPECT_NE(ball.shieldHitEffect, nullptr);
    ASSERT_TRUE(ball.endGameMagnetGraphic);
    // Has to start hidden, because Ball shows the magnet when a Classic stage is down to two
    // blocks and does not hide it again.
    EXPECT_FALSE(ball.endGameMagnetGraphic->activeSelf());
    ASSERT_TRUE(ball.splitDirectionController);
    ASSERT_FALSE(ball.splitPoints.empty());
    for (const auto& point : ball.splitPoints) {
        ASSERT_TRUE(point);
        // As children of the controller the points turn with it, so one rotation aims the whole
        // split.
        EXPECT_EQ(point->transform().parent(), &ball.splitDirectionController->transform());
    }
}

TEST_F(BallTemplateTest, BoostModesRiseInDamageSpeedTimeAndHeat) {
    GameObject& root = e.scene().Spawn(*ballTemplate, {});
    const Ball& ball = *root.GetComponent<Ball>();
    // Puck hits choose modes 1 to 5 and mode n is entry n - 1, so a shorter list would leave the
    // hardest hits without an entry.
    ASSERT_GE(ball.boostModes.size(), 5u);
    std::set<const engine::Template*> hitEffects;
    for (size_t k = 0; k < ball.boostModes.size(); ++k) {
        const BoostMode& m = ball.boostModes[k];
        EXPECT_TRUE(m.boostEffect) << "mode " << k + 1;
        EXPECT_NE(m.hitEffect, nullptr) << "mode " << k + 1;
        hitEffects.insert(m.hitEffect);
        if (k == 0) continue;
        const BoostMode& before = ball.boostModes[k - 1];
        EXPECT_GT(m.damage, before.damage) << "mode " << k + 1;
        EXPECT_GT(m.velocityMultiplier, before.velocityMultiplier) << "mode " << k + 1;
        EXPECT_GT(m.boostTime, before.boostTime) << "mode " << k + 1;
        // Hotter: less green and blue at every step, from white to red.
        EXPECT_LT(m.modeColor.g + m.modeColor.b, before.modeColor.g + before.modeColor.b) << "mode " << k + 1;
    }
    // A set drops duplicates, so equal sizes mean that no two modes share a hit effect.
    EXPECT_EQ(hitEffects.size(), ball.boostModes.size());
    // The end of a boost restores entry 0's colour; a different starting colour would be lost for
    // good after the first boost.
    EXPECT_EQ(ball.ballSprite->color, ball.boostModes[0].modeColor) << "a fresh ball wears its resting colour";
}

TEST_F(BallTemplateTest, ThereIsALookForEveryBallIndex) {
    const BallLooks looks = BuildBallLooks(content);
    // One index selects from the three arrays together, so they must be equally long.
    ASSERT_EQ(looks.sprites.size(), 64u);
    ASSERT_EQ(looks.trailWidths.size(), 64u);
    ASSERT_EQ(looks.trailMaterials.size(), 64u);
    for (int i = 0; i < 64; ++i) {
        const auto at = static_cast<size_t>(i);
        ASSERT_TRUE(looks.sprites[at]);
        EXPECT_EQ(looks.sprites[at]->name, "ball/" + std::to_string(i));
        ASSERT_TRUE(looks.trailMaterials[at]);
        EXPECT_EQ(looks.trailMaterials[at]->name, "trail/" + std::to_string(i));
        EXPECT_GT(looks.trailWidths[at], 0.0f);
    }
}

TEST_F(BallTemplateTest, ASpawnedBallWearsTheStoredLook) {
    const BallLooks looks = BuildBallLooks(content);
    GameManager::Instance->ballSprites = looks.sprites;
    GameManager::Instance->ballTrailWidths = looks.trailWidths;
    GameManager::Instance->ballTrailMaterials = looks.trailMaterials;
    // An index other than 0 matters, since a ball whose index is out of range falls back to look 0
    // and could pass by accident.
    SaveManager::Instance->state.currentBallIndex = 41;
    GameObject& root = e.scene().Spawn(*ballTemplate, {});
    // The look is in place once this first step has run, so the index and arrays are set before
    // it.
    e.Step();
    const Ball& ball = *root.GetComponent<Ball>();
    EXPECT_EQ(ball.ballSprite->sprite->name, "ball/41");
    EXPECT_EQ(ball.ballTrail->material->name, "trail/41");
    EXPECT_FLOAT_EQ(ball.ballTrail->startWidth, looks.trailWidths[41]);
}

}  // namespace
