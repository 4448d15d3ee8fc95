// Objects, templates, hooks, deferred removal, searches and weak references.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Behaviour.h"

namespace {

using engine::Behaviour;
using engine::Engine;
using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::Template;
using engine::Vector3;

// Steps a small scene frame by frame while probe behaviours log their hooks, then compares that
// log, or the answers of the scene's searches, with the expected order. The fixture points gHooks
// at its own vector in SetUp and clears it in TearDown; the probes write through it unchecked, so
// none may be created or stepped while it is null. The walk over large scenes keeps a separate log
// and engine. Transforms are checked through the same fixture, rotations and random numbers on
// their own.
std::vector<std::string>* gHooks = nullptr;  // the log of the running test

struct Hooked : Behaviour {
    std::string id;
    explicit Hooked(std::string id_ = "") : id(std::move(id_)) {}
    void Awake() override { gHooks->push_back(id + ".Awake"); }
    void Start() override { gHooks->push_back(id + ".Start"); }
    void FixedUpdate() override { gHooks->push_back(id + ".FixedUpdate"); }
    void Update() override { gHooks->push_back(id + ".Update"); }
};

struct Marker : Behaviour {};

struct SceneTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> hooks;
    void SetUp() override { gHooks = &hooks; }
    void TearDown() override { gHooks = nullptr; }
    engine::Scene& scene() { return engine.scene(); }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(hooks.begin(), hooks.end(), entry));
    }
};

// The prefab's builder finishes before any Awake runs, root first. Were Awake called inside
// AddComponent, the second entry would read ".Awake", because the child's id is still empty there.
// No Start appears either: that waits for a frame.
TEST_F(SceneTest, SpawnRunsEveryCreationHookOfTheTreeBeforeReturning) {
    const Template prefab{"pair", [](GameObject& root) {
                              root.AddComponent<Hooked>("root");
                              // The child's tunable is set after AddComponent; Awake must see it.
                              auto& child = root.scene().CreateObject("child", &root.transform());
                              child.AddComponent<Hooked>("").id = "child";
                          }};
    GameObject& spawned = scene().Spawn(prefab, Vector3{1, 2, 0});
    EXPECT_EQ(hooks, (std::vector<std::string>{"root.Awake", "child.Awake"}));
    EXPECT_EQ(spawned.transform().position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(spawned.transform().GetChild(0)->position(), (Vector3{1, 2, 0}));
}

TEST_F(SceneTest, StartRunsBeforeTheFirstPhysicsStepAndFrameStep) {
    scene().CreateObject("a").AddComponent<Hooked>("a");
    hooks.clear();
    // The default physics step must be longer than one frame (0.0167 s) and fit once into two
    // (0.0333 s); another fixedDeltaTime changes the expected log.
    engine.Step();  // 1/60 s: no whole physics step yet
    engine.Step();  // now one
    EXPECT_EQ(hooks, (std::vector<std::string>{"a.Start", "a.Update", "a.FixedUpdate", "a.Update"}));
}

TEST_F(SceneTest, ObjectSpawnedDuringFixedUpdateStartsBeforeItsOwnFirstStep) {
    struct Spawner : Behaviour {
        bool done = false;
        void FixedUpdate() override {
            if (done) return;
            done = true;
            scene().CreateObject("late").AddComponent<Hooked>("late");
        }
    };
    scene().CreateObject("s").AddComponent<Spawner>();
    // 0.005 s fits three times into a 1/60 s frame, so an object made in the first step still
    // meets later ones in the same frame.
    engine.time.fixedDeltaTime = 0.005f;  // several steps per frame
    engine.Step();
    ASSERT_GE(Count("late.FixedUpdate"), 1);
    const auto start = std::find(hooks.begin(), hooks.end(), "late.Start");
    const auto firstStep = std::find(hooks.begin(), hooks.end(), "late.FixedUpdate");
    // If Start were missing, find would return the end, which is not before firstStep, so the
    // check fails then as well.
    EXPECT_LT(start, firstStep);
}

TEST_F(SceneTest, InactiveObjectsAndDisabledBehavioursGetNoHooks) {
    auto& parent = scene().CreateObject("parent");
    auto& child = scene().CreateObject("child", &parent.transform());
    child.AddComponent<Hooked>("child");
    auto& other = scene().CreateObject("other").AddComponent<Hooked>("other");
    // One object is silenced through its parent, the other through its own flag. The child itself
    // is never deactivated, yet activeInHierarchy is false; its Start is put off, not lost, and
    // comes once the parent is active again.
    parent.SetActive(false);
    other.SetEnabled(false);
    engine.Step();
    EXPECT_EQ(Count("child.Start") + Count("child.Update") + Count("other.Update"), 0);
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    other.SetEnabled(true);
    engine.Step();
    EXPECT_EQ(Count("child.Start"), 1);
    EXPECT_EQ(Count("other.Update"), 1);
}

struct Owner : Behaviour {
    int calls = 0;
    bool resumed = false;
    Routine Later() {
        co_await engine::Wait(0.5f);
        resumed = true;
    }
};

TEST_F(SceneTest, RemovalWaitsForTheEndOfTheFrameAndTakesChildrenCallsAndRoutines) {
    auto& parent = scene().CreateObject("parent");
    parent.SetTag("Ball");
    auto& owner = parent.AddComponent<Owner>();
    auto& child = scene().CreateObject("child", &parent.transform());
    auto& childOwner = child.AddComponent<Owner>();
    // The call holds a plain reference to owner, which would dangle if the call survived the
    // removal. The routine below belongs to the child, so pendingCount falls to zero only if both
    // levels of the tree are cleaned up.
    owner.InvokeRepeating(
        "Tick", [&owner] { ++owner.calls; }, 0.0f, 0.1f);
    childOwner.StartCoroutine(childOwner.Later());
    Ref<Owner> ref(&childOwner);
    Ref<GameObject> parentRef(&parent);

    // Removed from inside a frame: still found until the frame ends.
    struct Remover : Behaviour {
        GameObject* target = nullptr;
        bool sawIt = false;
        void Update() override {
            // target is cleared after one use, because the object is gone by the next frame and
            // this Update keeps running during the later RunFor.
            if (!target) return;
            Destroy(*target);
            sawIt = scene().FindWithTag("Ball") == target && target->isBeingDestroyed();
            target = nullptr;
        }
    };
    auto& remover = scene().CreateObject("remover").AddComponent<Remover>();
    remover.target = &parent;
    engine.Step();
    EXPECT_TRUE(remover.sawIt);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(scene().FindWithTag("Ball"), nullptr);
    EXPECT_EQ(scene().FindObjectsOfType<Owner>().size(), 0u);
    EXPECT_EQ(scene().scheduler().pendingCount(), 0u);
    engine.RunFor(1.0f);  // nothing left to fire into freed memory (the sanitizers watch)
}

TEST_F(SceneTest, DelayedDestroyCountsScaledTime) {
    auto& object = scene().CreateObject("fx");
    Ref<GameObject> ref(&object);
    // Half a second of game time at scale 0.5 takes one real second: 0.9 s of frames give 0.45 and
    // the object lives, 1.1 s give 0.55 and it is gone. The scale is set after the request and
    // still applies to it.
    scene().Destroy(object, 0.5f);
    engine.time.timeScale = 0.5f;
    engine.RunFor(0.9f);
    EXPECT_TRUE(ref);
    engine.RunFor(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, SearchesFollowCreationOrderAndSkipInactiveObjects) {
    auto& a = scene().CreateObject("a");
    auto& b = scene().CreateObject("b");
    auto& c = scene().CreateObject("c");
    auto& ma = a.AddComponent<Marker>();
    b.AddComponent<Marker>();
    auto& mc = c.AddComponent<Marker>();
    c.SetTag("Block");
    a.SetTag("Block");  // retagged later, still found first
    b.SetActive(false);
    EXPECT_EQ(scene().FindObjectsOfType<Marker>(), (std::vector<Marker*>{&ma, &mc}));
    EXPECT_EQ(scene().FindGameObjectsWithTag("Block"), (std::vector<GameObject*>{&a, &c}));
    EXPECT_EQ(scene().CountWithTag("Block"), 2);
    a.SetTag("Untagged");
    EXPECT_EQ(scene().FindGameObjectsWithTag("Block"), (std::vector<GameObject*>{&c}));
    EXPECT_EQ(c.GetComponentInParent<Marker>(), &mc);
}

struct OnlyUpdate : Behaviour {
    std::string id;
    void Update() override { gHooks->push_back(id + ".Update"); }
};
struct OnlyFixed : Behaviour {
    std::string id;
    void FixedUpdate() override { gHooks->push_back(id + ".FixedUpdate"); }
};
// Its hooks come from its base, not from itself: it must still get them.
struct Inherited : Hooked {
    using Hooked::Hooked;
};

// The frame's walks, the searches and the count follow creation order through removals of
// most of the scene (the lists squeeze their holes), retagging, and objects made afterwards.
TEST_F(SceneTest, HookWalksAndSearchesKeepCreationOrderThroughRemovals) {
    std::vector<GameObject*> objects;
    auto make = [&](int i) {
        GameObject& o = scene().CreateObject("o" + std::to_string(i));
        const std::string id = "o" + std::to_string(i);
        // Four kinds take turns: 0, 4, 8, 12 log Update only, 1, 5, 9, 13 FixedUpdate only, 2, 6,
        // 10, 14 nothing, and 3, 7, 11, 15 both.
        switch (i % 4) {
            case 0:
                o.AddComponent<OnlyUpdate>().id = id;
                break;
            case 1:
                o.AddComponent<OnlyFixed>().id = id;
                break;
            case 2:
                o.AddComponent<Marker>();
                break;
            default:
                o.AddComponent<Inherited>(id);
                break;
        }
        o.SetTag(i % 2 ? "Odd" : "Even");
        objects.push_back(&o);
    };
    for (int i = 0; i < 12; ++i) make(i);
    const size_t before = scene().objectCount();
    // Seven of twelve go, leaving 3, 7, 9, 10 and 11. After the step the pointers at the removed
    // indexes dangle, so of the old ones only 7 and 9 are used below.
    for (int i : {0, 1, 2, 4, 5, 6, 8}) scene().Destroy(*objects[static_cast<size_t>(i)]);
    engine.Step();
    objects[7]->SetTag("Even");  // o7 moves among the evens by its creation order
    for (int i = 12; i < 16; ++i) make(i);
    engine.Step();  // first-frame hooks of the new ones
    hooks.clear();
    engine.Step();
    engine.Step();  // at least one physics step in these two frames
    std::vector<std::string> updates, fixed;
    for (const std::string& h : hooks) {
        // The dot matters, as FixedUpdate also ends in Update. Five objects update per frame, so
        // the sixth name kept is o3 again, from the start of the second frame.
        if (h.ends_with(".Update") && updates.size() < 6) updates.push_back(h.substr(0, h.find('.')));
        if (h.ends_with(".FixedUpdate") && fixed.size() < 5) fixed.push_back(h.substr(0, h.find('.')));
    }
    EXPECT_EQ(updates, (std::vector<std::string>{"o3", "o7", "o11", "o12", "o15", "o3"}));
    EXPECT_EQ(fixed, (std::vector<std::string>{"o3", "o7", "o9", "o11", "o13"}));
    EXPECT_EQ(scene().objectCount(), before - 7 + 4);
    std::vector<std::string> names;
    for (OnlyFixed* b : scene().FindObjectsOfType<OnlyFixed>()) names.push_back(b->id);
    EXPECT_EQ(names, (std::vector<std::string>{"o9", "o13"}));
    names.clear();
    for (GameObject* o : scene().FindGameObjectsWithTag("Even")) names.push_back(o->name);
    // o7 was made before o10 and so comes first, though it got the tag later. The odd ones left
    // are o3, o9, o11, o13 and o15.
    EXPECT_EQ(names, (std::vector<std::string>{"o7", "o10", "o12", "o14"}));
    EXPECT_EQ(scene().CountWithTag("Odd"), 5);
    EXPECT_EQ(scene().Find("o9"), objects[9]);
    EXPECT_EQ(scene().Find("o8"), nullptr);
}

// Small scenes and a split storm's thousands of balls take different walks through the frame
// hooks (the large one asks for behaviours ahead of their turn); both must visit every live
// behaviour once, in creation order, up to the very last one.
struct Counted : Behaviour {
    static inline std::vector<int>* log = nullptr;
    int index = 0;
    void Update() override { log->push_back(index); }
};

class UpdateWalkTest : public ::testing::TestWithParam<int> {};

TEST_P(UpdateWalkTest, VisitsEveryLiveBehaviourOnceInCreationOrder) {
    Engine engine;
    std::vector<int> log;
    Counted::log = &log;
    const int count = GetParam();
    std::vector<GameObject*> objects;
    GameObject& off = engine.scene().CreateObject("inactive parent");
    off.SetActive(false);
    for (int i = 0; i < count; ++i) {
        // Every 9th sits under the inactive parent.
        GameObject& o = engine.scene().CreateObject("o", i % 9 == 4 ? &off.transform() : nullptr);
        o.AddComponent<Counted>().index = i;
        objects.push_back(&o);
    }
    engine.Step();
    std::vector<int> expected;
    for (int i = 0; i < count; ++i) {
        if (i % 7 == 3) engine.scene().Destroy(*objects[static_cast<size_t>(i)]);
        // An index may be both removed and disabled, such as 31; the access is valid because a
        // destroyed object stays in place until the frame ends.
        if (i % 5 == 1) objects[static_cast<size_t>(i)]->GetComponent<Counted>()->SetEnabled(false);
        // Leaves out the removed, the disabled and those under the inactive parent. For 12 objects
        // that drops 3 and 10, then 1, 6 and 11, then 4, and keeps 0, 2, 5, 7, 8 and 9.
        if (i % 7 != 3 && i % 5 != 1 && i % 9 != 4) expected.push_back(i);
    }
    engine.Step();  // the removals happen at the end of this frame
    log.clear();
    engine.Step();
    Counted::log = nullptr;
    EXPECT_EQ(log, expected);
}

// In the two large sizes the last index, 1029 or 3002, passes all three filters, so a walk that
// stops one short is caught.
INSTANTIATE_TEST_SUITE_P(SceneSizes, UpdateWalkTest, ::testing::Values(12, 1030, 3003));

TEST_F(SceneTest, ParentsAndChildrenCompose) {
    auto& parent = scene().CreateObject("parent");
    auto& child = scene().CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    parent.transform().SetPosition({2, 3, 0});
    parent.transform().SetRotation(engine::Rotation::Euler(90));
    const Vector3 p = child.transform().position();
    // A quarter turn counterclockwise takes the child's offset (1, 0) to (0, 1), which added to
    // the parent's (2, 3) gives (2, 4).
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f);
    EXPECT_NEAR(child.transform().up().x, -1.0f, 1e-5f);
    child.transform().SetPosition({0, 0, 0});
    // The world origin lies at (-2, -3) from the parent; undoing its quarter turn gives (-3, 2).
    EXPECT_NEAR(child.transform().localPosition().x, -3.0f, 1e-5f);
    EXPECT_NEAR(child.transform().localPosition().y, 2.0f, 1e-5f);
    const auto stamp = child.transform().worldStamp();
    parent.transform().SetPosition({0, 0, 0});
    EXPECT_GT(child.transform().worldStamp(), stamp);
}

TEST(RotationTest, BlendsAlongTheShorterArcAndKeepsAnglesInRange) {
    using engine::Rotation;
    EXPECT_NEAR(Rotation::Euler(270).angle(), -90.0f, 1e-4f);
    // From 170 to -170 the short way is 20 degrees through 180; averaging the numbers would give
    // 0.
    EXPECT_NEAR(Rotation::Nlerp(Rotation::Euler(170), Rotation::Euler(-170), 0.5f).angle(), 180.0f, 1e-3f);
    // Repeated easing by 0.2 closes in on the target without passing it.
    Rotation r = Rotation::Euler(0);
    // Each round leaves about 0.8 of the gap, so after 40 rounds some 0.008 degrees of the 60
    // remain, within the tolerance of 0.01.
    for (int i = 0; i < 40; ++i) r = Rotation::Nlerp(r, Rotation::Euler(60), 0.2f);
    EXPECT_NEAR(r.angle(), 60.0f, 1e-2f);
    const engine::Vector2 v = Rotation::Euler(90).Rotate({1, 0});
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
}

TEST(RandomTest, FloatRangesIncludeBothEndsIntRangesExcludeTheTop) {
    engine::Random random(7);
    int seen[3] = {0, 0, 0};
    float lo = 1, hi = 0;
    for (int i = 0; i < 30000; ++i) {
        const int v = random.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
        const float f = random.Range(0.0f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    // 30000 draws over three values give about 10000 each; the fixed seed makes the counts the
    // same on every run.
    for (int n : seen) EXPECT_GT(n, 9000);
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // An int range with equal ends is empty, as the top is excluded, and answers its lower end.
    EXPECT_EQ(random.Range(5, 5), 5);
    engine::Random a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
}

}  // namespace
