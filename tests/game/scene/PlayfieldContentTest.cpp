#include "game/scene/PlayfieldContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <typeinfo>

#include "game/balls/BallKillZone.h"
#include "game/balls/BallLauncher.h"
#include "game/balls/SideForce.h"
#include "game/blocks/Barrier.h"
#include "game/flow/GameManager.h"
#include "game/flow/HealthDisplay.h"
#include "game/puck/Puck.h"
#include "game/puck/PuckDragInput.h"
#include "game/scene/BallContent.h"
#include "game/scene/MainScene.h"
#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

using namespace engine;

// The playfield as the real scene has it, checked against what the game relies on.
class PlayfieldContentTest : public ::testing::Test {
protected:
    PlayfieldContentTest() : content(BuildMainScene(engine)) { engine.Step(); }

    Engine engine;
    std::unique_ptr<SceneContent> content;
};

TEST_F(PlayfieldContentTest, TheControllerHoldsTheBarrierTheHealthRowAndTheLaunchers) {
    const GameManager& gm = *GameManager::Instance;
    EXPECT_TRUE(gm.barrier);
    EXPECT_TRUE(gm.healthDisplay);
    ASSERT_GE(gm.ballLaunchers.size(), 2u);
    for (const Ref<BallLauncher>& launcher : gm.ballLaunchers) ASSERT_TRUE(launcher && launcher->ball);
}

TEST_F(PlayfieldContentTest, LaunchersSitLowAtTheSidesAndAimUpAndInward) {
    for (const Ref<BallLauncher>& ref : GameManager::Instance->ballLaunchers) {
        const BallLauncher& launcher = *ref;
        const Vector2 at = launcher.transform().position().xy();
        EXPECT_LT(at.y, 0.0f);
        EXPECT_GT(std::fabs(at.x), 2.0f);
        EXPECT_LE(launcher.minRotation, launcher.maxRotation);
        EXPECT_LE(launcher.minFireForce, launcher.maxFireForce);
        for (float angle : {launcher.minRotation, launcher.maxRotation, launcher.startingZRotation}) {
            const Vector2 up = Rotation::Euler(angle).Rotate(Vector2(0.0f, 1.0f));
            EXPECT_GT(up.y, 0.3f) << "up";
            EXPECT_LT(up.x * at.x, 0.0f) << "inward";
        }
    }
}

TEST_F(PlayfieldContentTest, ThePuckHasThreeModesOfDifferentShapeWithOnlyTheFirstLive) {
    const Puck& puck = *engine.scene().FindObjectOfType<Puck>();
    ASSERT_GE(puck.puckModes.size(), 3u);
    std::set<std::string> shapes;
    std::set<float> widths;
    for (size_t i = 0; i < puck.puckModes.size(); ++i) {
        const PuckMode& mode = puck.puckModes[i];
        ASSERT_TRUE(mode.collider);
        EXPECT_TRUE(mode.collider->CompareTag("Puck"));
        EXPECT_EQ(mode.collider->activeSelf(), i == 0);
        EXPECT_TRUE(mode.cloneEffect && mode.sprite);
        const Collider2D* shape = mode.collider->GetComponent<Collider2D>();
        ASSERT_NE(shape, nullptr);
        shapes.insert(typeid(*shape).name());
        mode.collider->SetActive(true);  // bounds of a live shape
        widths.insert(std::round(shape->bounds().size.x * 100.0f));
        mode.collider->SetActive(i == 0);
    }
    EXPECT_GE(shapes.size(), 2u) << "different shapes";
    EXPECT_EQ(widths.size(), puck.puckModes.size()) << "different sizes";
    EXPECT_EQ(puck.cloneEffect, puck.puckModes[0].cloneEffect);
    EXPECT_EQ(puck.puckModeSprite->sprite, puck.puckModes[0].sprite);

    const PuckDragInput& input = *engine.scene().FindObjectOfType<PuckDragInput>();
    EXPECT_LT(input.minYHeight, input.maxYHeight);
    EXPECT_LT(input.maxYHeight, 0.0f) << "the drag target stays in the steering half";
    EXPECT_EQ(input.transform().position(), PuckDragInput::kHome);
    EXPECT_FALSE(input.gunPointSprite->enabled());
}

TEST_F(PlayfieldContentTest, EightHealthNodesWaitHiddenForTheFirstGame) {
    const HealthDisplay& display = *GameManager::Instance->healthDisplay;
    ASSERT_EQ(display.healthNodes.size(), 8u);
    for (const Ref<GameObject>& node : display.healthNodes) EXPECT_FALSE(node->activeSelf());
    EXPECT_TRUE(display.newHealthNodeEffect && display.breakHealthNodeEffect);
}

TEST_F(PlayfieldContentTest, TheZonesLieWhereTheyAct) {
    const Camera& camera = *engine.render().mainCamera();
    const float bottom = camera.ScreenToWorldPoint(Vector3(0.0f, 0.0f, 0.0f)).y;
    const BallKillZone& zone = *engine.scene().FindObjectOfType<BallKillZone>();
    const Collider2D& trigger = *zone.gameObject().GetComponent<Collider2D>();
    EXPECT_TRUE(trigger.isTrigger());
    EXPECT_LT(trigger.bounds().max().y, bottom) << "below what the player sees";
    EXPECT_GT(trigger.bounds().size.x, 6.6f) << "across the whole field";

    const auto pushes = engine.scene().FindObjectsOfType<SideForce>();
    ASSERT_EQ(pushes.size(), 2u);
    for (const SideForce* push : pushes) {
        const float x = push->transform().position().x;
        EXPECT_LT(push->force * x, 0.0f) << "toward the middle";
        EXPECT_GT(std::fabs(x), 2.5f);
        EXPECT_LT(push->transform().position().y, -2.0f) << "low along the wall";
    }
}

TEST_F(PlayfieldContentTest, TheBarrierSpansTheTopAndAPhasingBallMeetsOnlyTheWalls) {
    const Barrier& barrier = *GameManager::Instance->barrier;
    const Collider2D& shape = *barrier.gameObject().GetComponent<Collider2D>();
    EXPECT_FALSE(shape.isTrigger());
    EXPECT_GE(shape.bounds().size.x, 6.6f);
    EXPECT_GT(shape.bounds().min().y, 5.6f) << "above the top row of blocks";
    EXPECT_FALSE(barrier.weak());
    EXPECT_TRUE(barrier.playerCamera) << "the break shakes the camera";
    EXPECT_TRUE(barrier.animator && barrier.breakEffectAnimator && barrier.breakEffectParticles);
    for (const char* state : {"Static", "Barrier Weak", "Barrier Restore"})
        EXPECT_TRUE(barrier.animator->HasState(state));
    EXPECT_TRUE(barrier.breakEffectAnimator->HasState("Barrier Break"));

    Physics2D& physics = engine.physics();
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(ball_layers::kBallWall, playfield_layers::kWall));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(ball_layers::kBallWall, 0));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(ball_layers::kBallWall, playfield_layers::kPuck));
}

}  // namespace
}  // namespace game
