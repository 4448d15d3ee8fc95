// Bodies and how they meet: kinematic bodies, forces, moves, child colliders, static colliders
// that code moves, layers.

#include <cmath>

#include "tests/platform/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using Bodies = PhysicsScene;

TEST_F(Bodies, GravityAndDragMoveADynamicBodyAndItsObject) {
    GameObject& ball = Ball("ball", {0, 0});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    rb.SetGravityScale(1.0f);
    EXPECT_EQ(physics().gravity(), (Vector2{0, -9.81f}));
    Steps(50);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(ball.transform().position().y, -4.9f, 0.15f);
    EXPECT_EQ(ball.transform().position().xy(), rb.position());
    // Drag bleeds speed off.
    rb.SetGravityScale(0.0f);
    rb.SetDrag(2.0f);
    Steps(50);
    EXPECT_LT(std::fabs(rb.velocity().y), 2.0f);
}

TEST_F(Bodies, KinematicBodiesAreNotPushed) {
    GameObject& paddle = scene().CreateObject("paddle");
    auto& paddleBody = paddle.AddComponent<Rigidbody2D>();
    paddleBody.SetKinematic(true);
    paddle.AddComponent<BoxCollider2D>().SetSize({2, 0.5f});
    GameObject& ball = Ball("ball", {0, 3}, {0, -10}, 0.25f);
    auto& log = ball.AddComponent<Recorder>();
    Steps(30);
    EXPECT_TRUE(log.Heard("Enter:paddle"));
    EXPECT_GT(ball.GetComponent<Rigidbody2D>()->velocity().y, 9.0f);  // bounced
    EXPECT_EQ(paddleBody.velocity(), (Vector2{0, 0}));
    EXPECT_EQ(paddle.transform().position(), (Vector3{0, 0, 0}));
    // Its own velocity moves it, and gravity doesn't.
    paddleBody.SetVelocity({1, 0});
    Steps(50);
    EXPECT_NEAR(paddle.transform().position().x, 1.0f, 0.03f);
    EXPECT_NEAR(paddle.transform().position().y, 0.0f, 1e-6f);
}

TEST_F(Bodies, ForcesLastOneStepImpulsesActAtOnce) {
    GameObject& ball = Ball("ball", {0, 0});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    rb.SetMass(2.0f);
    EXPECT_EQ(rb.mass(), 2.0f);
    rb.AddForce({10, 0});
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, 10.0f / 2.0f * 0.02f, 1e-5f);
    Steps(3);  // the force was for one step only
    EXPECT_NEAR(rb.velocity().x, 0.1f, 1e-5f);
    rb.AddForce({0, 1}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb.velocity().y, 0.5f, 1e-6f);
    rb.AddTorque(1.0f, ForceMode2D::Impulse);
    EXPECT_GT(rb.angularVelocity(), 0.0f);
    rb.SetAngularVelocity(90.0f);
    EXPECT_NEAR(rb.angularVelocity(), 90.0f, 1e-3f);
    rb.SetFreezeRotation(true);
    EXPECT_EQ(rb.angularVelocity(), 0.0f);
}

TEST_F(Bodies, MovePositionGetsThereInOneStepAndKeepsTheVelocity) {
    GameObject& puck = scene().CreateObject("puck");
    auto& rb = puck.AddComponent<Rigidbody2D>();
    rb.SetKinematic(true);
    puck.AddComponent<CircleCollider2D>();
    rb.MovePosition({1, 1});
    Steps(1);
    EXPECT_NEAR(puck.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(puck.transform().position().y, 1.0f, 1e-4f);
    // Further than a step can sweep: a jump.
    rb.MovePosition({1, 2});
    Steps(1);
    EXPECT_NEAR(puck.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(puck.transform().position().y, 2.0f, 1e-4f);
    EXPECT_EQ(rb.velocity(), (Vector2{0, 0}));
    Steps(2);
    EXPECT_NEAR(puck.transform().position().x, 1.0f, 1e-4f);
}

TEST_F(Bodies, ChildCollidersJoinTheNearestBodyUpTheirParents) {
    // Made in an awkward order: the child's collider before the parent's body.
    GameObject& root = scene().CreateObject("root");
    GameObject& arm = scene().CreateObject("arm", &root.transform());
    arm.transform().SetLocalPosition({2, 0, 0});
    auto& armCollider = arm.AddComponent<CircleCollider2D>();
    armCollider.SetRadius(0.25f);
    auto& rb = root.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0.0f);
    EXPECT_EQ(armCollider.attachedRigidbody(), &rb);

    rb.SetVelocity({0, 1});
    Steps(50);
    EXPECT_NEAR(root.transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(arm.transform().position().x, 2.0f, 1e-4f);
    EXPECT_EQ(armCollider.attachedRigidbody(), &rb);
    // The fixture sits at the arm, not at the root.
    const RaycastHit2D hit = physics().Raycast({2, 5}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &armCollider);
    EXPECT_NEAR(hit.point.y, root.transform().position().y + 0.25f, 1e-3f);
    EXPECT_FALSE(physics().Raycast({0, 5}, {0, -1}));
    // The arm moved by code within its body moves its shape.
    arm.transform().SetLocalPosition({-2, 0, 0});
    EXPECT_TRUE(physics().Raycast({-2, 5}, {0, -1}));
    EXPECT_FALSE(physics().Raycast({2, 5}, {0, -1}));
}

// Moves its object down a little every physics step, as the rows of blocks creep down.
struct Creeper : Behaviour {
    void FixedUpdate() override {
        const Vector3 p = transform().position();
        transform().SetPosition({p.x, p.y - 0.01f, p.z});
    }
};

TEST_F(Bodies, StaticCollidersFollowTheirObjectsWhenCodeMovesThem) {
    GameObject& row = scene().CreateObject("row");
    row.transform().SetPosition(Vector2{0, 2});
    GameObject& block = Wall("block", {}, {1, 1});
    block.transform().SetParent(&row.transform(), false);
    row.AddComponent<Creeper>();
    GameObject& ball = Ball("ball", {0, 0}, {}, 0.25f);
    auto& log = ball.AddComponent<Recorder>();

    Steps(150);  // down 1.5: the block's bottom passes the ball's top at y 0.25
    EXPECT_NEAR(block.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(physics().Raycast({0, 5}, {0, -1}).point.y, block.transform().position().y + 0.5f, 1e-3f);
    EXPECT_TRUE(log.Heard("Enter:block"));
    EXPECT_LT(ball.transform().position().y, 0.0f);  // pushed down by it
}

TEST_F(Bodies, CodeMovesOfADynamicBodysObjectTeleportIt) {
    GameObject& ball = Ball("ball", {0, 0}, {1, 0});
    Steps(5);
    ball.transform().SetPosition(Vector2{5, 5});
    Steps(1);
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->position().x, 5.02f, 1e-3f);
    EXPECT_NEAR(ball.transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->velocity().x, 1.0f, 1e-4f);
}

TEST_F(Bodies, ABodyOnAMovingBodysChildIsCarriedAlong) {
    // Nothing but the physics moves anything here, so only the parent's own move tells the
    // child's body that its object went somewhere.
    GameObject& cart = Ball("cart", {0, 0}, {2, 0}, 0.25f);
    GameObject& rider = scene().CreateObject("rider");
    rider.transform().SetParent(&cart.transform(), false);
    rider.transform().SetLocalPosition(Vector3{0, 1, 0});
    rider.AddComponent<Rigidbody2D>().SetKinematic(true);
    rider.AddComponent<CircleCollider2D>().SetRadius(0.1f);
    Steps(50);
    const Vector2 cartAt = cart.transform().position().xy();
    EXPECT_NEAR(cartAt.x, 2.0f, 0.05f);
    // A step behind at most: the rider's body follows its object at the start of each step.
    EXPECT_NEAR(rider.GetComponent<Rigidbody2D>()->position().x, cartAt.x, 2 * 0.02f * 2.0f + 1e-4f);
    EXPECT_NEAR(rider.GetComponent<Rigidbody2D>()->position().y, 1.0f, 1e-4f);
}

TEST_F(Bodies, IgnoredLayerPairsPassThroughAndReportNothing) {
    EXPECT_FALSE(physics().GetIgnoreLayerCollision(8, 9));
    physics().IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(9, 8));

    GameObject& wall = Wall("wall", {3, 0}, {1, 10});
    wall.layer = 9;
    GameObject& zone = Wall("zone", {6, 0}, {1, 10});
    zone.layer = 9;
    zone.GetComponent<BoxCollider2D>()->SetTrigger(true);
    GameObject& ghost = Ball("ghost", {0, 1}, {10, 0}, 0.25f);
    ghost.layer = 8;
    auto& ghostLog = ghost.AddComponent<Recorder>();
    GameObject& solid = Ball("solid", {0, -1}, {10, 0}, 0.25f);
    auto& solidLog = solid.AddComponent<Recorder>();

    Steps(50);
    EXPECT_TRUE(ghostLog.log.empty());
    EXPECT_GT(ghost.transform().position().x, 7.0f);
    EXPECT_TRUE(solidLog.Heard("Enter:wall"));
    EXPECT_LT(solid.transform().position().x, 3.0f);

    // Meeting again: a ghost still inside the zone now overlaps it.
    ghost.GetComponent<Rigidbody2D>()->SetVelocity({});
    ghost.transform().SetPosition(Vector2{6, 1});
    Steps(1);
    physics().IgnoreLayerCollision(8, 9, false);
    Steps(2);
    EXPECT_TRUE(ghostLog.Heard("TriggerEnter:zone"));
}

TEST_F(Bodies, TheStepUsesTheLengthItIsGiven) {
    // Slow motion: steps of 0.01 s at half speed still move a body by its velocity in game time.
    GameObject& ball = Ball("ball", {0, 0}, {1, 0});
    e.time.timeScale = 0.5f;
    e.time.fixedDeltaTime = 0.01f;
    e.RunFor(2.0f);  // one second of game time
    EXPECT_NEAR(ball.transform().position().x, 1.0f, 0.02f);
}

}  // namespace
}  // namespace physics_test
