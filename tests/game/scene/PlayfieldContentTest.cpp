/*
 * Checks the playfield in two ways. The fixture tests build the whole main scene, step it one
 * frame and compare launchers, puck, barrier, zones and sprites with the limits the game depends
 * on, reaching many of them through GameManager::Instance. The last test builds a playfield alone
 * from an altered PlayfieldDef and reads the numbers back from the objects BuildPlayfield returns.
 */
#include "game/scene/PlayfieldContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <typeinfo>

#include "game/Names.h"
#include "game/balls/BallKillZone.h"
#include "game/balls/BallLauncher.h"
#include "game/balls/SideForce.h"
#include "game/blocks/Barrier.h"
#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/flow/HealthDisplay.h"
#include "game/puck/Puck.h"
#include "game/puck/PuckDragInput.h"
#include "game/puck/PuckStickInput.h"
#include "game/scene/AssetNames.h"
#include "game/scene/Assets.h"
#include "game/scene/BallContent.h"
#include "game/scene/BlockContent.h"
#include "game/scene/MainScene.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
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
    // Members are initialised in the order they are declared, so the engine already exists when
    // BuildMainScene receives it. Declaring content above engine would hand over an engine that is
    // not yet constructed.
    PlayfieldContentTest() : content(BuildMainScene(engine)) { engine.Step(); }

    Engine engine;
    std::unique_ptr<SceneContent> content;
};

TEST_F(PlayfieldContentTest, TheControllerHoldsTheBarrierTheHealthRowAndTheLaunchers) {
    const GameManager& gm = *GameManager::Instance;
    EXPECT_TRUE(gm.barrier);
    EXPECT_TRUE(gm.healthDisplay);
    // The size is asserted first because the loop below would pass without checking anything on an
    // empty list. Each launcher also needs a ball to fire.
    ASSERT_GE(gm.ballLaunchers.size(), 2u);
    for (const Ref<BallLauncher>& launcher : gm.ballLaunchers) ASSERT_TRUE(launcher && launcher->ball);
}

TEST_F(PlayfieldContentTest, LaunchersSitLowAtTheSidesAndAimUpAndInward) {
    for (const Ref<BallLauncher>& ref : GameManager::Instance->ballLaunchers) {
        const BallLauncher& launcher = *ref;
        const Vector2 at = launcher.transform().position().xy();
        EXPECT_LT(at.y, 0.0f);
        EXPECT_GT(std::fabs(at.x), 2.0f);
        // Minimum and maximum may be equal, which fixes the angle or the force to one value, but
        // they may not be swapped.
        EXPECT_LE(launcher.minRotation, launcher.maxRotation);
        EXPECT_LE(launcher.minFireForce, launcher.maxFireForce);
        // Both ends of the range and the starting angle are tried, since a launcher could aim well
        // at one and into the wall at another.
        for (float angle : {launcher.minRotation, launcher.maxRotation, launcher.startingZRotation}) {
            // Turning the up vector by the angle gives the firing direction, of length 1. A y
            // above 0.3 keeps it within about 72 degrees of straight up. The product of the two x
            // values is negative only when the direction points back across the middle: at x =
            // 2.5, up.x has to be below zero.
            const Vector2 up = Rotation::Euler(angle).Rotate(Vector2(0.0f, 1.0f));
            EXPECT_GT(up.y, 0.3f) << "up";
            EXPECT_LT(up.x * at.x, 0.0f) << "inward";
        }
    }
}

TEST_F(PlayfieldContentTest, ThePuckHasThreeModesOfDifferentShapeWithOnlyTheFirstLive) {
    const Puck& puck = *engine.scene().FindObjectOfType<Puck>();
    // At least three modes are required before going on, which also makes the later reads of
    // puckModes[0] valid.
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
        // typeid on the dereferenced pointer names the concrete collider class, so a box and a
        // circle count as two shapes although both are reached as Collider2D.
        shapes.insert(typeid(*shape).name());
        mode.collider->SetActive(true);  // bounds of a live shape
        // Widths are compared in whole hundredths of a unit: 1.2 becomes 120, and 1.204 would
        // count as the same size. Any two equal entries leave the set smaller than the number of
        // modes.
        widths.insert(std::round(shape->bounds().size.x * 100.0f));
        // Puts the mode back as it was, so only the first is live for the checks after the loop.
        mode.collider->SetActive(i == 0);
    }
    EXPECT_GE(shapes.size(), 2u) << "different shapes";
    EXPECT_EQ(widths.size(), puck.puckModes.size()) << "different sizes";
    // The puck's current effect and sprite have to start as those of mode 0, the one whose
    // collider is live.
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
    // Screen y of 0 is the lower edge of the view, so this is the lowest world height the player
    // sees. The top of the kill zone has to lie beneath it, or a ball would vanish while still
    // visible.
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
        // Force and position need opposite signs: a push at x = -3 has to be positive and one at x
        // = 3 negative. A zero force fails as well.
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
    // Animator states are looked up by name, so each clip has to be registered on the right
    // animator: these three on the barrier's own, the break on the separate effect animator.
    for (const char* state : {"Static", "Barrier Weak", "Barrier Restore"})
        EXPECT_TRUE(barrier.animator->HasState(state));
    EXPECT_TRUE(barrier.breakEffectAnimator->HasState("Barrier Break"));

    Physics2D& physics = engine.physics();
    // True means that the pair of layers is ignored. The first line therefore requires contact
    // with walls, and the next two require that layer 0 and the puck are passed through.
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(ball_layers::kBallWall, playfield_layers::kWall));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(ball_layers::kBallWall, 0));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(ball_layers::kBallWall, playfield_layers::kPuck));
}

// Ball, block and puck sprites sit on their objects unscaled, so each must be drawn to the size
// of the collider it shows, or a tuning of the collider leaves the look behind.
TEST_F(PlayfieldContentTest, UnscaledLooksAreDrawnToTheirCollidersSizes) {
    const Puck& puck = *engine.scene().FindObjectOfType<Puck>();
    for (size_t i = 0; i < puck.puckModes.size(); ++i) {
        SCOPED_TRACE("puck mode " + std::to_string(i));
        const PuckMode& mode = puck.puckModes[i];
        const Collider2D& shape = *mode.collider->GetComponent<Collider2D>();
        mode.collider->SetActive(true);  // bounds of a live shape
        const Vector2 box = shape.bounds().size;
        // Restores the state the mode had before its bounds were read, leaving only mode 0 active.
        mode.collider->SetActive(i == 0);
        EXPECT_NEAR(mode.sprite->width, box.x, 1e-4f);
        EXPECT_NEAR(mode.sprite->height, box.y, 1e-4f);
    }

    GameObject& ball = engine.scene().Spawn(*content->FindTemplate(prefabs::kBall), Vector3(0.0f, 0.0f, 0.0f));
    // A circle's sprite has to span the diameter, so a radius of 0.2 calls for a drawing 0.4 wide
    // and high.
    const float radius = ball.GetComponentInChildren<CircleCollider2D>(true)->radius();
    const SpriteRenderer& ballLook = *ball.GetComponent<SpriteRenderer>();
    EXPECT_NEAR(ballLook.sprite->width, 2.0f * radius, 1e-4f);
    EXPECT_NEAR(ballLook.sprite->height, 2.0f * radius, 1e-4f);

    for (const char* kind : {"Block", "Bar Block"}) {
        SCOPED_TRACE(kind);
        GameObject& object = engine.scene().Spawn(*content->FindTemplate(kind), Vector3(0.0f, 3.0f, 0.0f));
        const Block& block = *object.GetComponent<Block>();
        // The casts are unchecked, so both kinds of block have to keep box colliders for this test
        // to be valid. The box gives its own size here, so no bounds of a live shape are needed.
        const Vector2 solid = static_cast<const BoxCollider2D&>(*block.blockCollider).size();
        const Vector2 shield = static_cast<const BoxCollider2D&>(*block.shieldCollider).size();
        for (const Sprite& look : {block.colorSprites[0]->sprite, block.mainSprites[0]->sprite}) {
            EXPECT_NEAR(look->width, solid.x, 1e-4f) << look->name;
            EXPECT_NEAR(look->height, solid.y, 1e-4f) << look->name;
        }
        // The shield's look is measured against the shield collider, not against the solid one
        // used for the body above.
        const Sprite& outer = block.shieldOuter->GetComponent<SpriteRenderer>()->sprite;
        EXPECT_NEAR(outer->width, shield.x, 1e-4f);
        EXPECT_NEAR(outer->height, shield.y, 1e-4f);
    }
}

// A playfield built from a definition other than the game's: every part takes its numbers from
// the definition, so a tuning made there reaches the behaviours and the colliders.
TEST(PlayfieldDefTest, APlayfieldTakesEveryNumberFromItsDefinition) {
    Engine engine;
    SceneContent content(engine);
    RegisterAssets(content.assets);
    PlayfieldDef def;
    // The two edges differ in distance from the middle, so a builder that mirrored one side onto
    // the other would fail the wall checks below.
    def.field.leftX = -3.0f;
    def.field.rightX = 2.8f;
    def.barrier.y = 5.5f;
    // Only the second launcher is changed. The first keeps its defaults and later shows that the
    // two do not share their numbers.
    def.launchers[1].position = Vector2(2.5f, -1.0f);
    def.launchers[1].minFireForce = 4.0f;
    def.launchers[1].maxFireForce = 4.5f;
    def.killZone.y = -8.0f;
    def.sideForce.force = 3.0f;
    def.puck.minY = -5.0f;
    def.puck.maxY = -3.0f;
    def.puck.gunPowerupTime = 2.0f;
    def.puck.stickSpeed = 9.0f;
    def.healthRow.y = -6.5f;

    // The ball template is built before the playfield, whose launchers need a ball to hold. No
    // frame is stepped afterwards, so the values below are read as the builder left them.
    engine.scene().BeginBuild();
    BuildBallTemplate(content);
    const PlayfieldObjects built = BuildPlayfield(content, def);
    engine.scene().EndBuild();

    const Collider2D& barrier = *built.barrier->gameObject().GetComponent<Collider2D>();
    EXPECT_NEAR(barrier.bounds().min().y, 5.5f, 1e-4f);
    // Returns the face of a wall that looks into the field: the largest x of the left wall and the
    // smallest x of the right one. The definition's leftX and rightX are these faces, not the
    // centres of the walls, so the thickness of a wall does not narrow the field.
    const auto wallFace = [&engine](const char* name, bool right) {
        const Bounds2D b = engine.scene().Find(name)->GetComponent<Collider2D>()->bounds();
        return right ? b.min().x : b.max().x;
    };
    EXPECT_NEAR(wallFace("Left Wall", false), -3.0f, 1e-4f);
    EXPECT_NEAR(wallFace("Right Wall", true), 2.8f, 1e-4f);

    ASSERT_EQ(built.ballLaunchers.size(), 2u);
    const BallLauncher& right = *built.ballLaunchers[1];
    EXPECT_EQ(right.transform().position().xy(), Vector2(2.5f, -1.0f));
    EXPECT_EQ(right.minFireForce, 4.0f);
    EXPECT_EQ(right.maxFireForce, 4.5f);
    EXPECT_EQ(built.ballLaunchers[0]->maxFireForce, LauncherDef{}.maxFireForce) << "the other keeps its own";

    EXPECT_EQ(built.killZone->transform().position().y, -8.0f);
    ASSERT_EQ(built.sideForces.size(), 2u);
    // The pushes point in opposite directions, so only the size of the force can be compared with
    // the definition.
    for (const Ref<SideForce>& push : built.sideForces) EXPECT_EQ(std::fabs(push->force), 3.0f);

    const PuckDragInput& input = *built.puckDragInput;
    EXPECT_EQ(input.minYHeight, -5.0f);
    EXPECT_EQ(input.maxYHeight, -3.0f);
    EXPECT_EQ(input.gunPowerupTime, 2.0f);
    const PuckStickInput& stick = *input.gameObject().GetComponent<PuckStickInput>();
    EXPECT_EQ(stick.moveSpeed, 9.0f);
    EXPECT_EQ(stick.areaMin.y, -5.0f);
    EXPECT_EQ(stick.areaMax.y, -3.0f);
    // The stick's area has to end strictly inside both walls, while its heights are exactly those
    // given for the drag input.
    EXPECT_LT(stick.areaMax.x, 2.8f);
    EXPECT_GT(stick.areaMin.x, -3.0f);

    EXPECT_EQ(built.healthDisplay->transform().position().y, -6.5f);
}

}  // namespace
}  // namespace game
