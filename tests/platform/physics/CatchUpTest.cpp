// The catch-up at the start of each step: whatever code did to objects since the last step
// (moved, turned, rescaled, reparented them, gave them bodies) reaches their bodies and shapes,
// while something else in the scene is touched every step, as in a busy game.

#include <box2d/box2d.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/CaseName.h"
#include "tests/platform/physics/PhysicsScene.h"

namespace physics_test {
namespace {

// Turns its object back to no rotation every step, as the game does with the helpers it
// hangs under each ball: a touch somewhere every step, with no physics on it.
struct Straightener : Behaviour {
    void FixedUpdate() override { transform().SetRotation(Rotation::Identity()); }
};

/// Every circle's shape in the world is where its object and scale put it; but for a body
/// on a moving body's child, which follows its object a step behind.
void ExpectShapesOnTheirObjects(const Physics2D& physics) {
    for (const b2Body* body = physics.world().GetBodyList(); body; body = body->GetNext())
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            const auto* c = reinterpret_cast<const Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
            ASSERT_NE(c, nullptr);
            const Rigidbody2D* rb = c->attachedRigidbody();
            const Transform* above = rb ? rb->transform().parent() : nullptr;
            if (above && above->gameObject().GetComponentInParent<Rigidbody2D>()) continue;
            ASSERT_EQ(f->GetType(), b2Shape::e_circle);
            const auto& circle = static_cast<const b2CircleShape&>(*f->GetShape());
            const b2Vec2 at = b2Mul(body->GetTransform(), circle.m_p);
            const Bounds2D bounds = c->bounds();
            const std::string& name = c->gameObject().name;
            EXPECT_NEAR(at.x, bounds.center.x, 1e-4f) << name;
            EXPECT_NEAR(at.y, bounds.center.y, 1e-4f) << name;
            EXPECT_NEAR(circle.m_radius * 2.0f, bounds.size.x, 1e-4f) << name;
        }
}

/// A tray with a ball on it that flies right at 1 unit/s: the ball's own circle, an arm
/// circle on a child one unit to its right, and a straightened helper child. Apart: a
/// resting "anchor" ball and a static "block" circle on a child of a plain "shelf".
struct CatchUpScene : PhysicsScene {
    GameObject* tray = nullptr;
    GameObject* ball = nullptr;
    GameObject* arm = nullptr;
    GameObject* anchor = nullptr;
    GameObject* shelf = nullptr;
    GameObject* block = nullptr;

    void SetUp() override {
        tray = &scene().CreateObject("tray");
        ball = &Ball("ball", {0, 0}, {1, 0}, 0.25f);
        ball->transform().SetParent(&tray->transform());
        arm = &scene().CreateObject("arm", &ball->transform());
        arm->transform().SetLocalPosition({1, 0, 0});
        arm->AddComponent<CircleCollider2D>().SetRadius(0.2f);
        scene().CreateObject("helper", &ball->transform()).AddComponent<Straightener>();
        anchor = &Ball("anchor", {0, -3}, {}, 0.25f);
        shelf = &scene().CreateObject("shelf");
        shelf->transform().SetPosition(Vector2{0, 3});
        block = &scene().CreateObject("block", &shelf->transform());
        block->transform().SetLocalPosition({1, 0, 0});
        block->AddComponent<CircleCollider2D>().SetRadius(0.3f);
        Steps(3);
    }

    Rigidbody2D& BodyOf(GameObject& object) { return *object.GetComponent<Rigidbody2D>(); }
    Collider2D& ColliderOf(GameObject& object) { return *object.GetComponent<Collider2D>(); }
    /// The collider whose shape covers `point`, if any.
    Collider2D* ShapeAt(Vector2 point) {
        const std::vector<Collider2D*> found = physics().OverlapCircleAll(point, 0.01f);
        return found.empty() ? nullptr : found.front();
    }
};

struct CodeChange {
    const char* name;
    std::function<void(CatchUpScene&)> change;
    std::function<void(CatchUpScene&)> expect;  // two steps after the change
};

void PrintTo(const CodeChange& change, std::ostream* out) { *out << change.name; }

struct CodeChanges : CatchUpScene, ::testing::WithParamInterface<CodeChange> {};

TEST_P(CodeChanges, ReachTheBodiesAndShapesByTheNextSteps) {
    GetParam().change(*this);
    Steps(2);
    GetParam().expect(*this);
    ExpectShapesOnTheirObjects(physics());
}

const CodeChange kCodeChanges[] = {
    {"MovingABodysObjectMovesTheBody",
     [](CatchUpScene& s) {
         s.ball->transform().SetPosition(Vector2{4, 4});
     },
     [](CatchUpScene& s) {
         EXPECT_NEAR(s.BodyOf(*s.ball).position().x, 4.04f, 1e-3f);
         EXPECT_NEAR(s.BodyOf(*s.ball).position().y, 4.0f, 1e-4f);
     }},
    {"MovingTheParentOfABodysObjectMovesTheBody",
     [](CatchUpScene& s) {
         s.tray->transform().SetPosition(Vector2{0, 5});
     },
     [](CatchUpScene& s) { EXPECT_NEAR(s.BodyOf(*s.ball).position().y, 5.0f, 1e-4f); }},
    {"TurningABodysObjectSwingsItsChildsShape",
     [](CatchUpScene& s) { s.ball->transform().SetRotation(Rotation::Euler(90.0f)); },
     [](CatchUpScene& s) {
         const Vector2 at = s.ball->transform().position().xy();
         EXPECT_EQ(s.ShapeAt(at + Vector2{0, 1}), &s.ColliderOf(*s.arm));
         EXPECT_EQ(s.ShapeAt(at + Vector2{1, 0}), nullptr);
     }},
    {"MovingAChildMovesItsShapeInTheBody",
     [](CatchUpScene& s) {
         s.arm->transform().SetLocalPosition({-1, 0, 0});
     },
     [](CatchUpScene& s) {
         const Vector2 at = s.ball->transform().position().xy();
         EXPECT_EQ(s.ShapeAt(at - Vector2{1, 0}), &s.ColliderOf(*s.arm));
         EXPECT_EQ(s.ShapeAt(at + Vector2{1, 0}), nullptr);
     }},
    {"RescalingAChildResizesItsShape",
     [](CatchUpScene& s) {
         s.arm->transform().SetLocalScale({2, 2});
     },
     [](CatchUpScene& s) {
         EXPECT_EQ(s.ShapeAt(s.arm->transform().position().xy() + Vector2{0, 0.35f}), &s.ColliderOf(*s.arm));
     }},
    {"RescalingABodysObjectResizesEveryShapeOnAndUnderIt",
     [](CatchUpScene& s) {
         s.ball->transform().SetLocalScale({2, 2});
     },
     [](CatchUpScene& s) {
         const Vector2 at = s.ball->transform().position().xy();
         EXPECT_EQ(s.ShapeAt(at + Vector2{0, 0.45f}), &s.ColliderOf(*s.ball));
         EXPECT_EQ(s.ShapeAt(at + Vector2{2, 0.35f}), &s.ColliderOf(*s.arm));
     }},
    {"MovingAStaticCollidersParentMovesIt",
     [](CatchUpScene& s) {
         s.shelf->transform().SetPosition(Vector2{0, 6});
     },
     [](CatchUpScene& s) {
         EXPECT_EQ(s.ShapeAt({1, 6}), &s.ColliderOf(*s.block));
     }},
    {"AStaticColliderMovedUnderAnotherObjectFollowsThatObject",
     [](CatchUpScene& s) {
         GameObject& rack = s.scene().CreateObject("rack");
         s.block->transform().SetParent(&rack.transform(), false);
         s.Steps(1);
         rack.transform().SetPosition(Vector2{-4, 0});
     },
     [](CatchUpScene& s) {
         EXPECT_EQ(s.ShapeAt({-3, 0}), &s.ColliderOf(*s.block));
     }},
    {"AChildMovedToAnotherBodyJoinsIt",
     [](CatchUpScene& s) { s.arm->transform().SetParent(&s.anchor->transform(), false); },
     [](CatchUpScene& s) {
         EXPECT_EQ(s.ColliderOf(*s.arm).attachedRigidbody(), &s.BodyOf(*s.anchor));
         EXPECT_EQ(s.ShapeAt({1, -3}), &s.ColliderOf(*s.arm));
     }},
    {"AChildLeavingItsBodyInPlaceStaysBehindWhenTheBodyMoves",
     // Its pose in the body is the same at first, so it only shows once the body has moved.
     [](CatchUpScene& s) { s.arm->transform().SetParent(&s.shelf->transform(), true); },
     [](CatchUpScene& s) {
         EXPECT_EQ(s.ColliderOf(*s.arm).attachedRigidbody(), nullptr);
         EXPECT_EQ(s.ShapeAt(s.arm->transform().position().xy()), &s.ColliderOf(*s.arm));
     }},
    {"ABodyAddedUnderAMovedObjectStartsWhereItsObjectIs",
     [](CatchUpScene& s) {
         s.ball->transform().SetPosition(Vector2{0, 2});
         auto& rb = s.arm->AddComponent<Rigidbody2D>();
         rb.SetKinematic(true);
     },
     [](CatchUpScene& s) {
         EXPECT_EQ(s.ColliderOf(*s.arm).attachedRigidbody(), &s.BodyOf(*s.arm));
         EXPECT_NEAR(s.BodyOf(*s.arm).position().y, 2.0f, 1e-4f);
         // Carried along by the ball under it: a step behind at most.
         EXPECT_NEAR(s.BodyOf(*s.arm).position().x, s.ball->transform().position().x + 1.0f, 0.02f + 1e-4f);
     }},
    {"AColliderAddedUnderAMovedObjectIsBuiltThere",
     [](CatchUpScene& s) {
         s.anchor->transform().SetPosition(Vector2{-3, -3});
         GameObject& fin = s.scene().CreateObject("fin", &s.anchor->transform());
         fin.transform().SetLocalPosition({0, 1, 0});
         fin.AddComponent<CircleCollider2D>().SetRadius(0.2f);
     },
     [](CatchUpScene& s) {
         const Transform* fin = s.anchor->transform().Find("fin");
         ASSERT_NE(fin, nullptr);
         EXPECT_EQ(s.ShapeAt({-3, -2}), fin->gameObject().GetComponent<Collider2D>());
     }},
};

INSTANTIATE_TEST_SUITE_P(Catch, CodeChanges, ::testing::ValuesIn(kCodeChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Moves its object and removes the ball it hangs under, after the frame's physics steps: the
// touched objects go before the next step could look at them.
struct Vanisher : Behaviour {
    GameObject* ball = nullptr;
    void Update() override {
        transform().SetLocalPosition({0, 1, 0});
        scene().Destroy(*ball);
    }
};

TEST_F(CatchUpScene, ObjectsRemovedAfterTheyMovedLeaveTheStepsSound) {
    arm->AddComponent<Vanisher>().ball = ball;
    anchor->transform().SetPosition(Vector2{2, -3});
    Steps(3);
    EXPECT_EQ(scene().Find("ball"), nullptr);
    EXPECT_NEAR(BodyOf(*anchor).position().x, 2.0f, 1e-4f);
    ExpectShapesOnTheirObjects(physics());
}

TEST(CatchUpEngines, EachEngineCatchesUpWithItsOwnObjects) {
    // Two engines at once: one stepping must not take the other's moves.
    Engine first, second;
    GameObject* balls[2] = {&first.scene().CreateObject("ball"), &second.scene().CreateObject("ball")};
    for (GameObject* ball : balls) {
        ball->AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
        ball->AddComponent<CircleCollider2D>().SetRadius(0.25f);
    }
    first.Step();
    second.Step();
    balls[0]->transform().SetPosition(Vector2{3, 0});
    balls[1]->transform().SetPosition(Vector2{0, 3});
    second.Step();
    EXPECT_EQ(balls[0]->GetComponent<Rigidbody2D>()->position(), (Vector2{0, 0}));  // not its step
    first.Step();
    EXPECT_EQ(balls[0]->GetComponent<Rigidbody2D>()->position(), (Vector2{3, 0}));
    EXPECT_EQ(balls[1]->GetComponent<Rigidbody2D>()->position(), (Vector2{0, 3}));
}

}  // namespace
}  // namespace physics_test
