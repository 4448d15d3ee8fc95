// Scheduled calls by name and waiting routines, stepped frame by frame with 1/60 s frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Behaviour.h"
#include "tests/CaseName.h"

namespace {

using engine::Behaviour;
using engine::Engine;
using engine::Routine;

struct Probe : Behaviour {
    std::vector<std::string> log;
    int calls = 0;

    Routine WaitThenLog(float seconds, std::string what) {
        co_await engine::Wait(seconds);
        log.push_back(what);
    }
    Routine WaitRealThenLog(float seconds, std::string what) {
        co_await engine::WaitRealtime(seconds);
        log.push_back(what);
    }
    Routine FramesThenLog(int frames) {
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
        log.push_back("frames");
    }
};

/// Routines whose frames hold `N` bytes across their wait and check them when they resume.
struct Holder : Behaviour {
    int resumed = 0;
    int spoiled = 0;
    template <std::size_t N>
    Routine Hold(int seed, float seconds) {
        std::array<unsigned char, N> bytes;
        for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<unsigned char>(seed * 31 + static_cast<int>(i));
        co_await engine::Wait(seconds);
        for (std::size_t i = 0; i < N; ++i)
            if (bytes[i] != static_cast<unsigned char>(seed * 31 + static_cast<int>(i))) {
                ++spoiled;
                break;
            }
        ++resumed;
    }
};

struct SchedulerTest : ::testing::Test {
    Engine engine;
    Probe* probe = nullptr;
    void SetUp() override { probe = &engine.scene().CreateObject("probe").AddComponent<Probe>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
};

TEST_F(SchedulerTest, RepeatingCallCatchesUpOncePerElapsedInterval) {
    // 0.005 s is shorter than a frame: three or four calls land in every 1/60 s frame.
    probe->InvokeRepeating(
        "Tick", [this] { ++probe->calls; }, 0.0f, 0.005f);
    Frames(60);
    // One second of game time holds 200 intervals plus the call at 0.
    EXPECT_NEAR(probe->calls, 201, 1);
}

TEST_F(SchedulerTest, CallsOfOneNameStackAndOneCancelStopsThemAll) {
    probe->InvokeRepeating(
        "CheckForBalls", [this] { ++probe->calls; }, 0.0f, 0.2f);
    probe->InvokeRepeating(
        "CheckForBalls", [this] { ++probe->calls; }, 0.0f, 0.2f);
    probe->InvokeRepeating(
        "Other", [] {}, 0.0f, 0.2f);
    Frames(1);
    EXPECT_EQ(probe->calls, 2);
    EXPECT_TRUE(probe->IsInvoking("CheckForBalls"));
    probe->CancelInvoke("CheckForBalls");
    EXPECT_FALSE(probe->IsInvoking("CheckForBalls"));
    EXPECT_TRUE(probe->IsInvoking("Other"));
    Frames(60);
    EXPECT_EQ(probe->calls, 2);
}

TEST_F(SchedulerTest, CallCanCancelItselfAndScheduleOthers) {
    probe->InvokeRepeating(
        "Self",
        [this] {
            ++probe->calls;
            probe->CancelInvoke("Self");
            probe->Invoke(
                "Once", [this] { probe->log.push_back("once"); }, 0.1f);
        },
        0.0f, 0.01f);
    Frames(30);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->log, std::vector<std::string>{"once"});
}

TEST_F(SchedulerTest, CallKeepsWhatItHoldsUntilItReturnsAfterCancellingItself) {
    // What the call holds must outlive its own cancel, even when a call made right after
    // takes its slot.
    const std::string held(64, 'x');
    probe->InvokeRepeating(
        "Self",
        [this, held] {
            probe->CancelInvoke("Self");
            probe->InvokeRepeating(
                "Next", [this] { ++probe->calls; }, 0.0f, 0.01f);
            probe->log.push_back(held);
        },
        0.0f, 0.005f);
    Frames(2);
    EXPECT_EQ(probe->log, std::vector<std::string>{held});
    EXPECT_FALSE(probe->IsInvoking("Self"));
    EXPECT_GT(probe->calls, 0);
}

TEST_F(SchedulerTest, NothingFiresAtTimeScaleZero) {
    engine.time.timeScale = 0.0f;
    probe->Invoke(
        "Now", [this] { ++probe->calls; }, 0.0f);
    probe->StartCoroutine(probe->WaitThenLog(0.0f, "scaled"));
    Frames(120);
    EXPECT_EQ(probe->calls, 0);
    EXPECT_TRUE(probe->log.empty());
    engine.time.timeScale = 1.0f;
    Frames(1);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->log, std::vector<std::string>{"scaled"});
}

// A wait of one second resumes after this many frames of 1/60 s at each time scale.
struct ScaleCase {
    float scale;
    int framesBefore;  // still waiting after these
    int framesAfter;   // resumed after these
};

class WaitUnderScale : public SchedulerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(WaitUnderScale, ScaledWaitStretchesRealtimeWaitDoesNot) {
    const ScaleCase c = GetParam();
    engine.time.timeScale = c.scale;
    probe->StartCoroutine(probe->WaitThenLog(1.0f, "scaled"));
    probe->StartCoroutine(probe->WaitRealThenLog(1.0f, "real"));
    Frames(c.framesBefore);
    EXPECT_EQ(std::count(probe->log.begin(), probe->log.end(), "scaled"), 0);
    Frames(c.framesAfter - c.framesBefore);
    EXPECT_EQ(std::count(probe->log.begin(), probe->log.end(), "scaled"), 1);
    EXPECT_EQ(std::count(probe->log.begin(), probe->log.end(), "real"), 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, WaitUnderScale, ::testing::Values(ScaleCase{1.0f, 59, 60}, ScaleCase{0.25f, 239, 240}),
                         [](const auto& info) { return "Scale" + test_names::Part(info.param.scale); });

TEST_F(SchedulerTest, RoutineRunsAtOnceUpToItsFirstWaitAndNextFrameWaitsAFrame) {
    // Started inside frame 0 (by a call due at once), each NextFrame costs one whole frame.
    probe->Invoke(
        "start", [this] { probe->StartCoroutine(probe->FramesThenLog(2)); }, 0.0f);
    Frames(1);
    EXPECT_EQ(probe->scene().scheduler().pendingCount(), 1u);
    Frames(1);
    EXPECT_TRUE(probe->log.empty());
    Frames(1);
    EXPECT_EQ(probe->log, std::vector<std::string>{"frames"});
}

TEST_F(SchedulerTest, RoutineFramesOfEverySizeKeepTheirLocalsWhileOthersComeAndGo) {
    // Frames of several sizes, small and past the pooled ones, are made and freed in an
    // interleaved order over many frames: none may share memory with another live one.
    auto& holder = engine.scene().CreateObject("holder").AddComponent<Holder>();
    const std::size_t bytesBefore = Routine::liveFrameBytes();
    int started = 0;
    for (int frame = 0; frame < 120; ++frame) {
        for (int k = 0; k < 7; ++k) {
            const int seed = frame * 7 + k;
            const float wait = 0.05f * static_cast<float>((seed * 13) % 11);
            switch (seed % 5) {
                case 0:
                    holder.StartCoroutine(holder.Hold<4>(seed, wait));
                    break;
                case 1:
                    holder.StartCoroutine(holder.Hold<40>(seed, wait));
                    break;
                case 2:
                    holder.StartCoroutine(holder.Hold<100>(seed, wait));
                    break;
                case 3:
                    holder.StartCoroutine(holder.Hold<333>(seed, wait));
                    break;
                default:
                    holder.StartCoroutine(holder.Hold<2000>(seed, wait));
                    break;
            }
            ++started;
        }
        Frames(1);
    }
    Frames(60);
    EXPECT_EQ(holder.resumed, started);
    EXPECT_EQ(holder.spoiled, 0);
    EXPECT_EQ(Routine::liveFrameBytes(), bytesBefore);
}

TEST_F(SchedulerTest, StoppedRoutineNeverResumes) {
    const auto id = probe->StartCoroutine(probe->WaitThenLog(0.5f, "a"));
    probe->StartCoroutine(probe->WaitThenLog(0.5f, "b"));
    probe->StopCoroutine(id);
    Frames(60);
    EXPECT_EQ(probe->log, std::vector<std::string>{"b"});
    EXPECT_EQ(engine.scene().scheduler().pendingCount(), 0u);
}

TEST_F(SchedulerTest, DueEntriesRunInOrderOfDueTime) {
    probe->Invoke(
        "late", [this] { probe->log.push_back("late"); }, 0.010f);
    probe->StartCoroutine(probe->WaitThenLog(0.005f, "early"));
    probe->Invoke(
        "first", [this] { probe->log.push_back("first"); }, 0.0f);
    Frames(1);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"first", "early", "late"}));
}

TEST_F(SchedulerTest, ThousandsWaitingRunInOrderOfDueTime) {
    // Past a couple of thousand waiting, the due loop asks for what each runs through ahead
    // of its turn: slots, frames, call records and owners, some of them cancelled or gone.
    std::vector<Probe*> owners;
    for (int i = 0; i < 40; ++i) owners.push_back(&engine.scene().CreateObject("owner").AddComponent<Probe>());
    std::vector<int> ran;
    struct Waiting {
        float wait;
        int index;
    };
    std::vector<Waiting> expected;
    constexpr int kCount = 3000;
    for (int i = 0; i < kCount; ++i) {
        Probe& owner = *owners[static_cast<size_t>(i % 40)];
        const float wait = 0.25f + 0.125f * static_cast<float>(i % 9);  // a lane for each length
        const bool dropped = i % 10 == 0 || i % 40 == 7;                // every tenth cancelled; one owner goes
        if (i % 2) {
            const std::string name = "c" + std::to_string(i);
            owner.Invoke(
                name, [&ran, i] { ran.push_back(i); }, wait);
            if (i % 10 == 0) owner.CancelInvoke(name);
        } else {
            const engine::RoutineId id = owner.StartCoroutine([](std::vector<int>& out, int n, float s) -> Routine {
                co_await engine::Wait(s);
                out.push_back(n);
            }(ran, i, wait));
            if (i % 10 == 0) owner.StopCoroutine(id);
        }
        if (!dropped) expected.push_back({wait, i});
    }
    engine.scene().Destroy(owners[7]->gameObject());
    Frames(120);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Waiting& a, const Waiting& b) { return a.wait < b.wait; });
    std::vector<int> order;
    for (const Waiting& w : expected) order.push_back(w.index);
    EXPECT_EQ(ran, order);
    EXPECT_EQ(engine.scene().scheduler().pendingCount(), 0u);
}

TEST_F(SchedulerTest, ACancelledCallsSlotReusedLaterKeepsTheNewCallsTime) {
    // The cancelled call's queue entry outlives it; the call that takes its slot must not
    // fire at the old call's time.
    probe->Invoke(
        "Old", [this] { probe->log.push_back("old"); }, 0.5f);
    probe->CancelInvoke("Old");
    probe->Invoke(
        "New", [this] { probe->log.push_back("new"); }, 2.0f);
    Frames(60);
    EXPECT_TRUE(probe->log.empty());
    Frames(61);
    EXPECT_EQ(probe->log, std::vector<std::string>{"new"});
}

}  // namespace
