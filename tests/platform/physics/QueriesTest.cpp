// Ray casts and circle overlaps.

#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "tests/platform/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using Queries = PhysicsScene;

// The wall at x = 6 is made before the zone at x = 3, so a query that returned the first collider
// created, not the nearest, would fail here. The zone is 1 wide, which puts its left face at 3 -
// 0.5 = 2.5, and the normal there points back at the ray.
TEST_F(Queries, RaycastFindsTheFirstColliderTriggersIncluded) {
    Wall("far", {6, 0}, {1, 4});
    GameObject& zone = Wall("zone", {3, 0}, {1, 4});
    zone.GetComponent<BoxCollider2D>()->SetTrigger(true);

    RaycastHit2D hit = physics().Raycast({0, 0}, {1, 0});
    // Asserted, not just expected: the lines below go through hit.collider, so a miss has to end
    // the test here.
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->gameObject(), &zone);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    // Limited by distance, by layer mask, and by direction.
    EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}, 2.0f));
    zone.layer = 5;
    // The mask is the fourth argument, so the unlimited distance must be spelled out. Clearing bit
    // 5 drops the zone, and the ray goes on to the wall behind it.
    hit = physics().Raycast({0, 0}, {1, 0}, std::numeric_limits<float>::infinity(), ~(1 << 5));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "far");
    EXPECT_FALSE(physics().Raycast({0, 0}, {-1, 0}));
    // A zero direction gives no ray to follow and must come back as a miss.
    EXPECT_FALSE(physics().Raycast({0, 0}, {0, 0}));
}

// The block spans -1 to 1 on both axes, so the start lies inside it. Distance and point are
// compared exactly, because the hit is the origin itself and not a computed crossing.
TEST_F(Queries, RaycastStartingInsideAColliderHitsItAtTheOrigin) {
    GameObject& block = Wall("block", {0, 0}, {2, 2});
    Ball("ball", {5, 0});
    const RaycastHit2D hit = physics().Raycast({0.3f, 0.2f}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->gameObject(), &block);
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, (Vector2{0.3f, 0.2f}));
    // Inside the ball, too.
    EXPECT_EQ(physics().Raycast({5.1f, 0}, {0, 1}).collider->gameObject().name, "ball");
}

TEST_F(Queries, LongRaysKeepTheirPrecision) {
    // The end line of the field: an unlimited ray along y = -1.5.
    Wall("block", {2.0f, -1.4f}, {0.5f, 0.5f});
    // The block's left face is at 2 - 0.25 = 1.75, and 1.75 + 3 gives the distance 4.75. No length
    // is passed, so the tight tolerance shows whether an unlimited ray costs accuracy.
    const RaycastHit2D hit = physics().Raycast({-3, -1.5f}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 1.75f, 1e-4f);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
}

TEST_F(Queries, RaycastSeesCollidersMadeOrMovedSinceTheLastStep) {
    GameObject& block = Wall("block", {3, 0}, {1, 1});
    Steps(2);
    // No step runs between this move and the rays, so the queries themselves must pick up the new
    // position: the near face is now at y = 3 - 0.5 = 2.5, and the old place is empty.
    block.transform().SetPosition(Vector2{0, 3});
    const RaycastHit2D hit = physics().Raycast({0, 0}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}));
}

TEST_F(Queries, OverlapCircleTestsShapesAndSkipsDisabledColliders) {
    GameObject& box = Wall("box", {0, 0}, {2, 2});
    GameObject& zone = Wall("zone", {-3, 0}, {1, 1});
    zone.GetComponent<BoxCollider2D>()->SetTrigger(true);
    GameObject& off = Wall("off", {0, -3}, {1, 1});
    off.GetComponent<BoxCollider2D>()->SetEnabled(false);
    GameObject& ball = Ball("ball", {3, 0});

    std::vector<Collider2D*> found = physics().OverlapCircleAll({0, 0}, 10.0f);
    ASSERT_EQ(found.size(), 3u);  // in order of creation; the disabled one is left out
    EXPECT_EQ(&found[0]->gameObject(), &box);
    EXPECT_EQ(&found[1]->gameObject(), &zone);
    EXPECT_EQ(&found[2]->gameObject(), &ball);

    // Near the box's corner: the circle's box overlaps it, the circle doesn't.
    EXPECT_TRUE(physics().OverlapCircleAll({1.6f, 1.6f}, 0.8f).empty());
    // The box's corner is at (1, 1). From (1.6, 1.6) it is about 0.85 away, out of reach of a
    // radius of 0.8; from (1.5, 1.5) it is about 0.71 away, within reach.
    EXPECT_EQ(physics().OverlapCircleAll({1.5f, 1.5f}, 0.8f).size(), 1u);
    // Just short of the box's side, and just touching it.
    EXPECT_TRUE(physics().OverlapCircleAll({1.5f, 0}, 0.49f).empty());
    EXPECT_EQ(physics().OverlapCircleAll({1.5f, 0}, 0.51f).size(), 1u);
    // Layer masks.
    box.layer = 3;
    // This circle lies wholly inside the box, so only the mask can empty the result.
    EXPECT_TRUE(physics().OverlapCircleAll({0, 0}, 0.5f, ~(1 << 3)).empty());
}

TEST_F(Queries, ConcavePolygonsAndEdgesHaveTheirExactShape) {
    // An L: the notch at the top right is empty.
    GameObject& l = scene().CreateObject("l");
    l.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_TRUE(l.GetComponent<Collider2D>()->OverlapPoint({0.5f, 1.5f}));
    // Both probes lie within the 2 by 2 bounds, so only a test of the real outline tells them
    // apart.
    EXPECT_FALSE(l.GetComponent<Collider2D>()->OverlapPoint({1.5f, 1.5f}));
    // The ray falls through the notch to the lower arm at y = 1. A convex hull would stop it at y
    // = 1.5, on the slanted line from (2, 1) to (1, 2).
    RaycastHit2D hit = physics().Raycast({1.5f, 3.0f}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    const Bounds2D b = l.GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(b.min().x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max().y, 2.0f, 1e-4f);

    GameObject& line = scene().CreateObject("line");
    line.transform().SetPosition(Vector2{0, -3});
    // Points are relative to the object, so the flat part lies at y = -3 in the world, 2 above the
    // first ray's start and 0.5 below the second's.
    line.AddComponent<EdgeCollider2D>().SetPoints({{-1, 0}, {1, 0}, {1, 1}});
    hit = physics().Raycast({0, -5}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->gameObject(), &line);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    // Two-sided: from above as well.
    EXPECT_NEAR(physics().Raycast({0, -2.5f}, {0, -1}).distance, 0.5f, 1e-3f);
}

TEST_F(Queries, ScaledObjectsScaleTheirShapesAndZeroScaleIsNotABigBox) {
    GameObject& parent = scene().CreateObject("parent");
    parent.transform().SetLocalScale({2, 2});
    GameObject& ring = scene().CreateObject("ring", &parent.transform());
    ring.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    // The parent's scale doubles the radius to 1, so the ring's left side is at x = -1, 4 from the
    // start.
    EXPECT_NEAR(physics().Raycast({-5, 0}, {1, 0}).distance, 4.0f, 1e-4f);

    // A block growing in from nothing, as a spawn animation does.
    GameObject& block = Wall("block", {0, 5}, {1, 1});
    // At zero scale the block must not be found. Were it to keep its unscaled size, it would reach
    // 0.5 from its centre and cover the probe at 0.4, as it does once the scale is back to 1.
    block.transform().SetLocalScale({0, 0});
    EXPECT_TRUE(physics().OverlapCircleAll({0.4f, 5.0f}, 0.05f).empty());
    block.transform().SetLocalScale({1, 1});
    Steps(1);
    EXPECT_EQ(physics().OverlapCircleAll({0.4f, 5.0f}, 0.05f).size(), 1u);
}

}  // namespace
}  // namespace physics_test
