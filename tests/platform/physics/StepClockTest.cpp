// Box2D times every phase of every step for a profile the game never reads. The physics
// replaces the library's timer with one that reads no clock; that only works while the
// library calls its timer through the symbol table, so a packaged Box2D built otherwise would
// silently go back to reading the clock on every phase. The profile tells which timer ran:
// ours leaves it at zero, Box2D's own measures a busy step as more than nothing.

#include <box2d/box2d.h>

#include "tests/platform/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using StepClock = PhysicsScene;

TEST_F(StepClock, TheWorldsStepsReadNoClock) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's Box2D keeps its own timer, which reads no clock";
#endif
    // Enough touching bodies that a step with a real clock takes measurable time.
    for (int i = 0; i < 200; ++i)
        Ball("ball " + std::to_string(i), Vector2(0.3f * static_cast<float>(i % 20), 0.3f * static_cast<float>(i / 20)),
             Vector2(1.0f, -1.0f), 0.2f);
    for (int frame = 0; frame < 30; ++frame) e.Step();

    const b2Profile& profile = physics().world().GetProfile();
    EXPECT_EQ(profile.step, 0.0f);
    EXPECT_EQ(profile.collide, 0.0f);
    EXPECT_EQ(profile.solve, 0.0f);
    EXPECT_EQ(profile.broadphase, 0.0f);
}

}  // namespace
}  // namespace physics_test
