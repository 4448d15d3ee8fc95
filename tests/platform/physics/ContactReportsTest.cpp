// Contact and trigger reports: who hears them, when, and what they carry; ends on disable,
// deactivation and removal; behaviours that change the scene inside a report.

#include <cmath>

#include "tests/platform/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using ContactReports = PhysicsScene;

TEST_F(ContactReports, ContactBeginsStaysAndEndsWithPointsAndPostStepVelocity) {
    // A ball resting under gravity on a floor whose top is at y = 0.
    GameObject& floor = Wall("floor", {0, -0.5f}, {10, 1});
    GameObject& ball = Ball("ball", {0, 0.6f});
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(1.0f);
    ball.GetComponent<CircleCollider2D>()->SetMaterial({0.4f, 0.0f});
    auto& ballLog = ball.AddComponent<Recorder>();
    auto& floorLog = floor.AddComponent<Recorder>();

    Steps(20);
    ASSERT_TRUE(ballLog.Heard("Enter:floor"));
    EXPECT_EQ(ballLog.Count("Enter:floor"), 1);
    EXPECT_TRUE(ballLog.Heard("Stay:floor"));
    EXPECT_EQ(ballLog.log.front(), "Enter:floor");  // no stay before the contact began
    EXPECT_EQ(floorLog.Count("Enter:ball"), 1);
    EXPECT_EQ(floorLog.Count("Stay:ball"), ballLog.Count("Stay:floor"));

    // The ball's view: the other collider, its object, no body; points on the floor's top,
    // normals pointing up at the ball.
    const Collision2D& seen = ballLog.last;
    EXPECT_EQ(seen.gameObject, &floor);
    EXPECT_EQ(seen.collider, floor.GetComponent<BoxCollider2D>());
    EXPECT_EQ(seen.otherCollider, ball.GetComponent<CircleCollider2D>());
    EXPECT_EQ(seen.rigidbody, nullptr);
    EXPECT_EQ(seen.otherRigidbody, ball.GetComponent<Rigidbody2D>());
    ASSERT_FALSE(seen.contacts.empty());
    for (const ContactPoint2D& p : seen.contacts) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
        EXPECT_NEAR(p.normal.x, 0.0f, 1e-4f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-4f);
    }
    // The floor's view mirrors it.
    EXPECT_EQ(floorLog.last.gameObject, &ball);
    EXPECT_EQ(floorLog.last.rigidbody, ball.GetComponent<Rigidbody2D>());
    ASSERT_FALSE(floorLog.last.contacts.empty());
    EXPECT_NEAR(floorLog.last.contacts[0].normal.y, -1.0f, 1e-4f);

    // Lifted off: the contact ends once, on both sides, with no points.
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    ball.GetComponent<Rigidbody2D>()->SetVelocity({0, 5});
    Steps(5);
    EXPECT_EQ(ballLog.Count("Exit:floor"), 1);
    EXPECT_EQ(floorLog.Count("Exit:ball"), 1);
    EXPECT_TRUE(ballLog.last.contacts.empty());
    EXPECT_EQ(ballLog.log.back(), "Exit:floor");
}

TEST_F(ContactReports, EnterReportCarriesTheVelocityTheBounceLeft) {
    Wall("wall", {3, 0}, {1, 10});
    GameObject& ball = Ball("ball", {0, 0}, {10, 0});
    auto& log = ball.AddComponent<Recorder>();
    Steps(25);
    ASSERT_TRUE(log.Heard("Enter:wall"));
    // Bounciness 1: the report already sees the ball going back, at full speed.
    EXPECT_LT(log.ownVelocityAtEnter.x, -9.5f);
    EXPECT_NEAR(log.lastEnter.relativeVelocity.x, log.ownVelocityAtEnter.x, 1e-3f);
    ASSERT_FALSE(log.lastEnter.contacts.empty());
    EXPECT_NEAR(log.lastEnter.contacts[0].point.x, 2.5f, 0.05f);
    EXPECT_NEAR(log.lastEnter.contacts[0].normal.x, -1.0f, 1e-3f);
}

TEST_F(ContactReports, ReportsReachTheColliderObjectAndItsBodyObject) {
    // A body whose only collider lies on a child object.
    GameObject& body = scene().CreateObject("body");
    body.transform().SetPosition(Vector2{0, 0});
    body.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
    GameObject& part = scene().CreateObject("part", &body.transform());
    part.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    auto& bodyLog = body.AddComponent<Recorder>();
    auto& partLog = part.AddComponent<Recorder>();
    GameObject& wall = Wall("wall", {2, 0}, {1, 4});
    auto& wallLog = wall.AddComponent<Recorder>();

    body.GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    Steps(20);
    EXPECT_EQ(bodyLog.Count("Enter:wall"), 1);
    EXPECT_EQ(partLog.Count("Enter:wall"), 1);
    // The wall hears of the part, whose body is the parent's.
    EXPECT_EQ(wallLog.Count("Enter:part"), 1);
    EXPECT_EQ(wallLog.last.rigidbody, body.GetComponent<Rigidbody2D>());
    EXPECT_EQ(wallLog.last.collider, part.GetComponent<CircleCollider2D>());
}

TEST_F(ContactReports, RemovingAChildColliderEndsItsContactsForTheBodyAndTheOtherSide) {
    GameObject& body = scene().CreateObject("body");
    body.transform().SetPosition(Vector2{0, 0.5f});
    body.AddComponent<Rigidbody2D>();
    auto& bodyLog = body.AddComponent<Recorder>();
    GameObject& foot = scene().CreateObject("foot", &body.transform());
    foot.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    GameObject& floor = Wall("floor", {0, -0.5f}, {10, 1});
    auto& floorLog = floor.AddComponent<Recorder>();
    Steps(5);
    ASSERT_EQ(bodyLog.Count("Enter:floor"), 1);

    scene().Destroy(foot);
    e.Step();  // removed at the end of this frame, and told at once
    EXPECT_EQ(bodyLog.Count("Exit:floor"), 1);
    EXPECT_EQ(floorLog.Count("Exit:foot"), 1);
    EXPECT_EQ(floorLog.last.rigidbody, body.GetComponent<Rigidbody2D>());
    // The body has no shape left and falls through.
    Steps(30);
    EXPECT_LT(body.transform().position().y, -1.0f);
}

TEST_F(ContactReports, TriggerOverlapBeginsStaysAndEndsOnBothSidesWithoutDeflecting) {
    GameObject& zone = Wall("zone", {2, 0}, {1, 4});
    zone.GetComponent<BoxCollider2D>()->SetTrigger(true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    GameObject& ball = Ball("ball", {0, 0}, {5, 0}, 0.25f);
    auto& ballLog = ball.AddComponent<Recorder>();

    Steps(60);
    EXPECT_EQ(zoneLog.Count("TriggerEnter:ball"), 1);
    EXPECT_GT(zoneLog.Count("TriggerStay:ball"), 0);
    EXPECT_EQ(zoneLog.Count("TriggerExit:ball"), 1);
    EXPECT_EQ(ballLog.Count("TriggerEnter:zone"), 1);
    EXPECT_EQ(ballLog.Count("TriggerExit:zone"), 1);
    EXPECT_FALSE(ballLog.Heard("Enter:zone"));
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->velocity().x, 5.0f, 1e-3f);
    EXPECT_GT(ball.transform().position().x, 3.0f);
}

// Behaviours with one contact hook each: a behaviour hears contacts when it has any one of
// the six of its own, however it got it; one with none is left out.
struct HearsEnterOnly : Behaviour {
    int heard = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++heard; }
};
struct HearsStayOnly : Behaviour {
    int heard = 0;
    void OnCollisionStay2D(const Collision2D&) override { ++heard; }
};
struct HearsExitOnly : Behaviour {
    int heard = 0;
    void OnCollisionExit2D(const Collision2D&) override { ++heard; }
};
struct HearsTriggerEnterOnly : Behaviour {
    void OnTriggerEnter2D(Collider2D&) override {}
};
struct HearsTriggerStayOnly : Behaviour {
    void OnTriggerStay2D(Collider2D&) override {}
};
struct HearsTriggerExitOnly : Behaviour {
    void OnTriggerExit2D(Collider2D&) override {}
};
struct HearsThroughItsBase : HearsExitOnly {};
class HearsPrivately : public Behaviour {
    void OnTriggerStay2D(Collider2D&) override {}
};
struct Deaf : Behaviour {
    void Update() override {}
};
static_assert(detail::HearsContacts<HearsEnterOnly>() && detail::HearsContacts<HearsStayOnly>() &&
              detail::HearsContacts<HearsExitOnly>() && detail::HearsContacts<HearsTriggerEnterOnly>() &&
              detail::HearsContacts<HearsTriggerStayOnly>() && detail::HearsContacts<HearsTriggerExitOnly>());
static_assert(detail::HearsContacts<HearsThroughItsBase>() && detail::HearsContacts<HearsPrivately>());
static_assert(!detail::HearsContacts<Deaf>() && !detail::HearsContacts<Behaviour>());

TEST_F(ContactReports, EachBehaviourWithAContactHookHearsItBesideOnesWithout) {
    Wall("wall", {3, 0}, {1, 4});
    GameObject& ball = Ball("ball", {0, 0}, {6, 0});
    ball.GetComponent<CircleCollider2D>()->SetMaterial({0.4f, 0.0f});  // comes to rest against the wall
    ball.AddComponent<Deaf>();
    auto& enter = ball.AddComponent<HearsEnterOnly>();
    ball.AddComponent<Deaf>();
    auto& stay = ball.AddComponent<HearsStayOnly>();
    auto& exit = ball.AddComponent<HearsExitOnly>();
    Steps(40);
    EXPECT_EQ(enter.heard, 1);
    EXPECT_GT(stay.heard, 0);
    ball.GetComponent<Rigidbody2D>()->SetVelocity({-6, 0});
    Steps(10);
    EXPECT_EQ(exit.heard, 1);
}

enum class BallAfter { Hears, Silent, Gone };  // what the ball's own behaviours do after the end

struct EndCase {
    const char* name;
    void (*end)(GameObject& ball);
    BallAfter ball;
};

class ContactEnds : public PhysicsScene, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEnds, EndContactsWithExitReports) {
    GameObject& floor = Wall("floor", {0, -0.5f}, {10, 1});
    auto& floorLog = floor.AddComponent<Recorder>();
    GameObject& zone = Wall("zone", {0, 0.5f}, {4, 2});
    zone.GetComponent<BoxCollider2D>()->SetTrigger(true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    GameObject& ball = Ball("ball", {0, 0.5f});
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(1.0f);
    ball.GetComponent<CircleCollider2D>()->SetMaterial({0.4f, 0.0f});
    auto& ballLog = ball.AddComponent<Recorder>();
    Steps(5);
    ASSERT_TRUE(floorLog.Heard("Enter:ball"));
    ASSERT_TRUE(zoneLog.Heard("TriggerEnter:ball"));

    GetParam().end(ball);
    Steps(3);
    EXPECT_EQ(floorLog.Count("Exit:ball"), 1);
    EXPECT_EQ(zoneLog.Count("TriggerExit:ball"), 1);
    if (GetParam().ball != BallAfter::Gone) {
        const int expected = GetParam().ball == BallAfter::Hears ? 1 : 0;
        EXPECT_EQ(ballLog.Count("Exit:floor"), expected);
        EXPECT_EQ(ballLog.Count("TriggerExit:zone"), expected);
    }
    // Nothing more from a collider that is off or gone.
    const size_t heard = floorLog.log.size();
    Steps(5);
    EXPECT_EQ(floorLog.log.size(), heard);
    EXPECT_EQ(floorLog.log.back(), "Exit:ball");
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ContactEnds,
    ::testing::Values(EndCase{"Disabled", [](GameObject& b) { b.GetComponent<CircleCollider2D>()->SetEnabled(false); },
                              BallAfter::Hears},
                      EndCase{"Deactivated", [](GameObject& b) { b.SetActive(false); }, BallAfter::Silent},
                      EndCase{"Removed", [](GameObject& b) { b.scene().Destroy(b); }, BallAfter::Gone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactReports, ReEnabledColliderBeginsAgain) {
    GameObject& floor = Wall("floor", {0, -0.5f}, {10, 1});
    auto& floorLog = floor.AddComponent<Recorder>();
    GameObject& ball = Ball("ball", {0, 0.5f});
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(1.0f);
    Steps(5);
    auto& circle = *ball.GetComponent<CircleCollider2D>();
    circle.SetEnabled(false);
    circle.SetEnabled(true);
    Steps(3);
    EXPECT_EQ(floorLog.Count("Enter:ball"), 2);
    EXPECT_EQ(floorLog.Count("Exit:ball"), 1);
}

TEST_F(ContactReports, ReportsOfARemovedColliderAreDropped) {
    GameObject& floor = Wall("floor", {0, -0.5f}, {10, 1});
    auto& floorLog = floor.AddComponent<Recorder>();
    GameObject& ball = Ball("ball", {0, 0.5f});
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(1.0f);
    Steps(5);
    floorLog.log.clear();
    // Switched off (its exit waits for the next step) and removed before that step.
    ball.GetComponent<CircleCollider2D>()->SetEnabled(false);
    scene().Destroy(ball);
    scene().FlushRemovals();
    Steps(3);
    EXPECT_TRUE(floorLog.log.empty());
}

TEST_F(ContactReports, ChangingTheShapeOrTheBodyTypeOfATouchingPairReportsNothing) {
    // A ball resting on a kinematic paddle, as on the puck.
    GameObject& paddle = Wall("paddle", {0, -0.5f}, {10, 1});
    auto& paddleBody = paddle.AddComponent<Rigidbody2D>();
    paddleBody.SetKinematic(true);
    paddleBody.SetGravityScale(0.0f);
    auto& paddleLog = paddle.AddComponent<Recorder>();
    GameObject& ball = Ball("ball", {0, 0.5f});
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(1.0f);
    ball.GetComponent<CircleCollider2D>()->SetMaterial({0.4f, 0.0f});
    Steps(10);
    ASSERT_EQ(paddleLog.Count("Enter:ball"), 1);
    ball.GetComponent<CircleCollider2D>()->SetRadius(0.52f);
    Steps(2);
    paddleBody.SetKinematic(false);
    Steps(2);
    paddleBody.SetKinematic(true);
    paddle.transform().SetLocalScale({1.0f, 1.02f});
    Steps(3);
    EXPECT_EQ(paddleLog.Count("Enter:ball"), 1);
    EXPECT_EQ(paddleLog.Count("Exit:ball"), 0);
    EXPECT_TRUE(paddleLog.Heard("Stay:ball"));
    // A kinematic ball and a static floor don't meet, so making a resting ball kinematic is a
    // real end.
    GameObject& floor = Wall("floor", {6, -0.5f}, {2, 1});
    auto& floorLog = floor.AddComponent<Recorder>();
    GameObject& other = Ball("other", {6, 0.5f});
    other.GetComponent<Rigidbody2D>()->SetGravityScale(1.0f);
    Steps(5);
    ASSERT_EQ(floorLog.Count("Enter:other"), 1);
    other.GetComponent<Rigidbody2D>()->SetKinematic(true);
    Steps(2);
    EXPECT_EQ(floorLog.Count("Exit:other"), 1);
}

// Does everything a report may do: removes the other object, switches its own collider off,
// spawns a new collider, changes velocities.
struct Rowdy : Behaviour {
    int enters = 0;
    int exits = 0;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++enters;
        if (c.rigidbody) c.rigidbody->SetVelocity({0, 20});
        c.gameObject->scene().Destroy(*c.gameObject);
        GetComponentOfOwn().SetEnabled(false);
        GameObject& debris = scene().CreateObject("debris");
        debris.transform().SetPosition(transform().position());
        debris.AddComponent<Rigidbody2D>();
        debris.AddComponent<CircleCollider2D>().SetRadius(0.2f);
    }
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }
    Collider2D& GetComponentOfOwn() { return *gameObject().GetComponent<Collider2D>(); }
};

TEST_F(ContactReports, ABehaviourMayChangeTheSceneInsideAReport) {
    // A row of balls hits a wall that fights back on every contact.
    GameObject& wall = Wall("wall", {3, 0}, {1, 10});
    auto& rowdy = wall.AddComponent<Rowdy>();
    for (int i = 0; i < 5; ++i) Ball("ball" + std::to_string(i), {0, -2.0f + i}, {10, 0}, 0.3f);
    Steps(50);
    EXPECT_GE(rowdy.enters, 1);
    // Its collider went off inside the first report, which ends that contact.
    EXPECT_EQ(rowdy.exits, rowdy.enters);
    EXPECT_EQ(scene().FindObjectsOfType<Rowdy>().size(), 1u);
}

TEST_F(ContactReports, BouncinessOneKeepsBallsBouncing) {
    Wall("left", {-3.5f, 0}, {1, 20});
    Wall("right", {3.5f, 0}, {1, 20});
    GameObject& ball = Ball("ball", {0, 0}, {0.5f, 0}, 0.15f);
    // Slow on purpose: Box2D's default would stop restitution below 1 unit per second.
    Steps(1500);
    EXPECT_NEAR(std::fabs(ball.GetComponent<Rigidbody2D>()->velocity().x), 0.5f, 0.01f);
}

// A report of each kind comes once per step at most: the step a contact begins in says
// Enter, never Enter and Stay together.
struct FirstStepCase {
    const char* name;
    bool trigger;
};

struct FirstStep : PhysicsScene, ::testing::WithParamInterface<FirstStepCase> {};

TEST_P(FirstStep, TheStepAContactBeginsInReportsNoStay) {
    const bool trigger = GetParam().trigger;
    GameObject& wall = Wall("wall", {3, 0}, {1, 4});
    wall.GetComponent<BoxCollider2D>()->SetTrigger(trigger);
    GameObject& ball = Ball("ball", {0, 0}, {6, 0});
    ball.GetComponent<CircleCollider2D>()->SetMaterial({0.4f, 0.0f});  // comes to rest against the wall
    auto& log = ball.AddComponent<Recorder>();
    const std::string enter = trigger ? "TriggerEnter:wall" : "Enter:wall";
    const std::string stay = trigger ? "TriggerStay:wall" : "Stay:wall";

    bool began = false;
    for (int frame = 0; frame < 120 && !began; ++frame) {
        const size_t before = log.log.size();
        e.Step();  // a 1/60 s frame holds at most one 0.02 s step
        const std::vector<std::string> heard(log.log.begin() + static_cast<long>(before), log.log.end());
        began = std::count(heard.begin(), heard.end(), enter) == 1;
        if (began) {
            EXPECT_EQ(std::count(heard.begin(), heard.end(), stay), 0) << "frame " << frame;
        }
    }
    ASSERT_TRUE(began);
    Steps(2);
    EXPECT_TRUE(log.Heard(stay));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FirstStep,
                         ::testing::Values(FirstStepCase{"Collision", false}, FirstStepCase{"Trigger", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
