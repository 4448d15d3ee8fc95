#include "platform/render/Animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace engine {
namespace {

using P = AnimationTrack::Property;

AnimationTrack Track(P property, std::vector<Keyframe> keys, std::string child = {}) {
    AnimationTrack t;
    t.property = property;
    t.keys = std::move(keys);
    t.childPath = std::move(child);
    return t;
}

std::shared_ptr<const AnimationClip> Clip(std::string name, float length, bool loop,
                                          std::vector<AnimationTrack> tracks) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    clip->tracks = std::move(tracks);
    return clip;
}

/// One object with an animator, stepped at 1/60 s frames. Engine frame times are 1/60 s, so
/// 30 frames are 0.5 s.
struct AnimatorFixture : ::testing::Test {
    Engine engine;
    GameObject& object = engine.scene().CreateObject("Animated");
    Animator& animator = object.AddComponent<Animator>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
};

TEST(AnimationTrack, SamplesLinearlyAndHoldsOutside) {
    const AnimationTrack t = Track(P::OffsetX, {{0.0f, 1.0f}, {1.0f, 3.0f}, {2.0f, -1.0f}});
    EXPECT_FLOAT_EQ(t.Sample(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(t.Sample(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(t.Sample(1.0f), 3.0f);
    EXPECT_FLOAT_EQ(t.Sample(1.75f), 0.0f);
    EXPECT_FLOAT_EQ(t.Sample(5.0f), -1.0f);
    EXPECT_FLOAT_EQ(AnimationTrack{}.Sample(0.3f), 0.0f);
}

TEST_F(AnimatorFixture, StateIsSampledAtKnownTimes) {
    object.transform().SetLocalPosition({1.0f, 1.0f, 0.0f});
    object.transform().SetLocalScale({2.0f, 2.0f});
    animator.AddState(
        Clip("Move", 1.0f, false,
             {Track(P::OffsetX, {{0.0f, 0.0f}, {1.0f, 2.0f}}), Track(P::ScaleY, {{0.0f, 1.0f}, {1.0f, 0.5f}}),
              Track(P::Rotation, {{0.0f, 0.0f}, {1.0f, 90.0f}})}));
    EXPECT_TRUE(animator.HasState("Move"));
    EXPECT_FLOAT_EQ(animator.StateLength("Move"), 1.0f);

    animator.Play("Move");
    EXPECT_EQ(animator.CurrentState(), "Move");
    Frames(30);  // 0.5 s
    EXPECT_NEAR(object.transform().localPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(object.transform().localScale().y, 1.5f, 1e-4f);  // the object's own 2 × 0.75
    EXPECT_NEAR(object.transform().localRotation().angle(), 45.0f, 1e-3f);

    // Code moves the object while the state plays: the offset rides on top of the move.
    object.transform().SetLocalPosition({5.0f, 1.0f, 0.0f});
    Frames(15);  // 0.75 s
    EXPECT_NEAR(object.transform().localPosition().x, 5.5f, 1e-4f);

    Frames(30);  // past the end: the last sample holds
    EXPECT_NEAR(object.transform().localPosition().x, 6.0f, 1e-4f);
    EXPECT_NEAR(object.transform().localRotation().angle(), 90.0f, 1e-3f);
    EXPECT_GE(animator.NormalizedTime(), 1.0f);

    // Once over, the state leaves the properties to the code.
    object.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Frames(5);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 0.0f);
}

TEST_F(AnimatorFixture, PlayFromANormalizedTimeAppliesAtOnce) {
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    animator.AddState(Clip("Fade", 2.0f, false, {Track(P::ColorA, {{0.0f, 1.0f}, {2.0f, 0.0f}})}));
    animator.Play("Fade", -1, 0.25f);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.75f);
    Frames(30);
    EXPECT_NEAR(sprite.color.a, 0.5f, 1e-4f);
    // Playing again restarts it.
    animator.Play("Fade");
    EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);
}

TEST_F(AnimatorFixture, LoopingStateWrapsAround) {
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    animator.AddState(Clip("Pulse", 1.0f, true, {Track(P::ColorR, {{0.0f, 0.0f}, {1.0f, 1.0f}})}));
    animator.Play("Pulse");
    Frames(75);  // 1.25 s
    EXPECT_NEAR(sprite.color.r, 0.25f, 1e-3f);
}

TEST_F(AnimatorFixture, LaterLayerWinsAndLayersRunSideBySide) {
    GameObject& child = engine.scene().CreateObject("Child", &object.transform());
    animator.AddState(Clip("Base", 1.0f, false, {Track(P::OffsetY, {{0.0f, 0.0f}, {1.0f, 1.0f}}, "Child")}), 0);
    animator.AddState(Clip("Over", 1.0f, false, {Track(P::OffsetY, {{0.0f, 0.0f}, {1.0f, -1.0f}}, "Child")}), 1);
    animator.AddState(Clip("Spin", 1.0f, false, {Track(P::Rotation, {{0.0f, 0.0f}, {1.0f, 30.0f}})}), 0);
    animator.Play("Base");
    animator.Play("Over");
    Frames(60);
    EXPECT_NEAR(child.transform().localPosition().y, -1.0f, 1e-4f);
    EXPECT_EQ(animator.CurrentState(0), "Base");
    EXPECT_EQ(animator.CurrentState(1), "Over");

    // Another state on layer 0 replaces Base there and leaves layer 1 alone.
    animator.Play("Spin");
    EXPECT_EQ(animator.CurrentState(0), "Spin");
    EXPECT_EQ(animator.CurrentState(1), "Over");
}

TEST_F(AnimatorFixture, UnknownStateAndMissingChildChangeNothing) {
    animator.AddState(Clip("Ghost", 1.0f, false, {Track(P::OffsetX, {{0.0f, 3.0f}}, "Nobody")}));
    animator.Play("Nope");
    EXPECT_EQ(animator.CurrentState(), "");
    EXPECT_FALSE(animator.HasState("Nope"));
    EXPECT_FLOAT_EQ(animator.StateLength("Nope"), 0.0f);
    animator.Play("Ghost");
    Frames(3);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 0.0f);
}

TEST_F(AnimatorFixture, ScaledTimeHoldsAtTimeScaleZeroUnlessUnscaled) {
    animator.AddState(Clip("Move", 1.0f, false, {Track(P::OffsetX, {{0.0f, 0.0f}, {1.0f, 1.0f}})}));
    animator.Play("Move");
    engine.time.timeScale = 0.0f;
    Frames(30);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 0.0f);
    animator.useUnscaledTime = true;
    Frames(30);
    EXPECT_NEAR(object.transform().localPosition().x, 0.5f, 1e-4f);
}

// The frames pass over animators whose states have all ended, so each of these must bring
// one back: playing again, and its object coming back while a state was still under way.
TEST_F(AnimatorFixture, AnEndedStatePlaysAgainAndAHiddenObjectResumesWhereItStopped) {
    GameObject& arm = engine.scene().CreateObject("Arm", &object.transform());
    GameObject& hand = engine.scene().CreateObject("Hand", &arm.transform());
    animator.AddState(Clip("Reach", 1.0f, false, {Track(P::OffsetX, {{0.0f, 0.0f}, {1.0f, 1.0f}}, "Arm/Hand")}));
    animator.Play("Reach");
    Frames(90);
    ASSERT_NEAR(hand.transform().localPosition().x, 1.0f, 1e-4f);

    animator.Play("Reach");
    Frames(30);
    EXPECT_NEAR(hand.transform().localPosition().x, 0.5f, 1e-4f) << "played again after it ended";

    object.SetActive(false);
    Frames(30);
    object.SetActive(true);
    EXPECT_NEAR(hand.transform().localPosition().x, 0.5f, 1e-4f) << "held while hidden";
    Frames(15);
    EXPECT_NEAR(hand.transform().localPosition().x, 0.75f, 1e-4f) << "goes on from where it was";
    animator.SetEnabled(false);
    Frames(6);
    animator.SetEnabled(true);
    Frames(6);
    EXPECT_NEAR(hand.transform().localPosition().x, 0.85f, 1e-4f) << "switched off and on again";

    // Removed while it plays, it leaves the frames without a trace.
    engine.scene().Destroy(object);
    Frames(3);
}

// What a track acts on is found once and kept while a state plays, so the frames must still
// follow the object as it is now: a renderer that joins later, a child that comes later, and
// a child replaced by another of the same name.
TEST_F(AnimatorFixture, TargetsFollowWhatTheObjectHasNow) {
    Image& image = object.AddComponent<Image>();
    animator.AddState(
        Clip("Tint", 1.0f, true,
             {Track(P::ColorR, {{0.0f, 0.0f}, {1.0f, 1.0f}}), Track(P::OffsetX, {{0.0f, 0.0f}, {1.0f, 1.0f}}, "Arm")}));
    animator.Play("Tint");
    Frames(30);
    EXPECT_NEAR(image.color.r, 0.5f, 1e-4f);

    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    Frames(6);
    EXPECT_NEAR(sprite.color.r, 0.6f, 1e-4f) << "a sprite renderer comes before the image";
    EXPECT_NEAR(image.color.r, 0.5f, 1e-4f) << "the image is left as it was";

    GameObject& arm = engine.scene().CreateObject("Arm", &object.transform());
    Frames(6);
    EXPECT_NEAR(arm.transform().localPosition().x, 0.7f, 1e-4f) << "a child that came later";

    engine.scene().Destroy(arm);
    Frames(1);
    GameObject& newArm = engine.scene().CreateObject("Arm", &object.transform());
    Frames(6);
    // Nothing applied to the old arm is taken back from the new one.
    EXPECT_NEAR(newArm.transform().localPosition().x, 49.0f / 60.0f, 1e-4f) << "a new child of the same name";
}

}  // namespace
}  // namespace engine
