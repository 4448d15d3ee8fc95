// The timer queue must hand entries out in (due, order) order whatever lanes they wait in.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/TimerQueue.h"

namespace {

using engine::TimerQueue;

TEST(TimerQueueTest, PopsInDueOrderAcrossLanesWithTiesInQueueOrder) {
    engine::Random random(3);
    TimerQueue queue;
    std::vector<TimerQueue::Entry> expected;
    const double lengths[] = {0.0, 0.1, 0.2, 1.0, 3.0};
    uint64_t order = 0;
    double now = 0.0;
    // A clock that moves forward while entries are queued and popped, as frames do.
    for (int frame = 0; frame < 400; ++frame) {
        now += 1.0 / 60.0;
        for (int k = random.Range(0, 6); k > 0; --k) {
            const double length = lengths[random.Range(0, 5)];
            const TimerQueue::Entry e{now + length, order++, static_cast<uint32_t>(order), 0};
            queue.Push(e, random.Range(0, 2), length);
            expected.push_back(e);
        }
        if (frame % 7 == 0) {
            // One entry pushed late into its lane still lands in its place.
            const TimerQueue::Entry late{now - 0.5, order++, 0, 0};
            queue.Push(late, 0, 1.0);
            expected.push_back(late);
        }
    }
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.Before(b); });
    ASSERT_EQ(queue.size(), expected.size());
    for (const auto& e : expected) {
        ASSERT_FALSE(queue.empty());
        EXPECT_EQ(queue.top().order, e.order);
        queue.pop();
    }
    EXPECT_TRUE(queue.empty());
}

// One lane that keeps being popped at the front and pushed at the back wraps round its storage,
// and grows while wrapped: the entries still come out in order, none lost or repeated.
struct RingCase {
    const char* name;
    int firstPushes;
    int popsBetween;
    int laterPushes;
};

class TimerQueueRingTest : public ::testing::TestWithParam<RingCase> {};

TEST_P(TimerQueueRingTest, KeepsOrderThroughWrapAndGrowth) {
    const RingCase c = GetParam();
    TimerQueue queue;
    uint64_t order = 0;
    uint64_t nextOut = 0;
    auto push = [&](int n) {
        for (int i = 0; i < n; ++i) {
            queue.Push(TimerQueue::Entry{static_cast<double>(order), order, 0, 0}, 0, 3.0);
            ++order;
        }
    };
    auto pop = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_FALSE(queue.empty());
            ASSERT_EQ(queue.top().order, nextOut++);
            queue.pop();
        }
    };
    // Rounds of pushes and pops move the front round the ring before it must grow.
    for (int round = 0; round < 5; ++round) {
        push(c.firstPushes);
        pop(c.popsBetween);
    }
    push(c.laterPushes);
    ASSERT_EQ(queue.size(), order - nextOut);
    pop(static_cast<int>(order - nextOut));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.lanesHeld(), 1u) << "one length keeps one lane";
}

INSTANTIATE_TEST_SUITE_P(Shapes, TimerQueueRingTest,
                         ::testing::Values(RingCase{"WrapsWithoutGrowing", 10, 9, 3},
                                           RingCase{"GrowsWhileWrapped", 12, 10, 40},
                                           RingCase{"GrowsSeveralTimes", 7, 6, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lane alone in the queue is drained for a while; a wait of another length then comes due
// before what is left of it, and must come out first.
TEST(TimerQueueTest, ANewLaneDueBeforeTheRestOfADrainedOneComesFirst) {
    TimerQueue queue;
    for (uint64_t i = 0; i < 10; ++i) queue.Push(TimerQueue::Entry{1.0 + 0.1 * i, i, 0, 0}, 0, 1.0);
    for (int i = 0; i < 5; ++i) queue.pop();  // fronts at 1.0 to 1.4 gone; 1.5 is next
    queue.Push(TimerQueue::Entry{1.45, 10, 0, 0}, 0, 0.2);
    EXPECT_EQ(queue.top().order, 10u);
    queue.pop();
    EXPECT_EQ(queue.top().order, 5u);
}

// Two kinds and lengths waited for in turn keep one lane each, whichever two they are: some
// pairs share a row of the queue's table of recent lanes, and must not push each other out.
TEST(TimerQueueTest, AnyTwoLengthsInTurnKeepOneLaneEach) {
    std::vector<std::pair<int, double>> keys;
    for (int i = 1; i <= 40; ++i) {
        keys.emplace_back(0, 0.025 * i);
        keys.emplace_back(1, 0.025 * i);
    }
    for (size_t a = 0; a < keys.size(); ++a)
        for (size_t b = a + 1; b < keys.size(); ++b) {
            TimerQueue queue;
            uint64_t order = 0;
            for (int turn = 0; turn < 20; ++turn)
                for (const auto& [lane, length] : {keys[a], keys[b]}) {
                    const double now = turn / 60.0;
                    queue.Push(TimerQueue::Entry{now + length, order, 0, 0}, lane, length);
                    ++order;
                }
            ASSERT_EQ(queue.lanesHeld(), 2u) << "lane kinds " << keys[a].first << " and " << keys[b].first
                                             << ", lengths " << keys[a].second << " and " << keys[b].second;
        }
}

// A forward clock that pops what is due every frame while new entries keep coming, as in a
// game: the fixed lengths of scheduled calls and, for `randomWaits`, waits of a length of
// their own each. Entries come out exactly as a sorted reference hands them out, and the queue
// holds no more lanes than entries were ever waiting at once.
class TimerQueueStreamTest : public ::testing::TestWithParam<bool> {};

TEST_P(TimerQueueStreamTest, PopsInOrderWhilePushedAndHoldsNoLaneForAWaitLongGone) {
    const bool randomWaits = GetParam();
    engine::Random random(11);
    TimerQueue queue;
    const auto before = [](const TimerQueue::Entry& a, const TimerQueue::Entry& b) { return a.Before(b); };
    std::set<TimerQueue::Entry, decltype(before)> reference(before);
    const double lengths[] = {0.0, 0.0083, 0.025, 0.2, 1.0};
    uint64_t order = 0;
    double now = 0.0;
    std::size_t peak = 0;
    for (int frame = 0; frame < 6000; ++frame) {
        now += 1.0 / 60.0;
        for (int k = random.Range(0, 5); k > 0; --k) {
            const bool randomLength = randomWaits && random.Range(0, 2) == 0;
            const double length = randomLength ? random.Range(0.1f, 3.0f) : lengths[random.Range(0, 5)];
            const int lane = random.Range(0, 2);
            // Repeats are queued from their own due time, a little before now + length.
            const double due = now + length - (lane == 1 ? random.Range(0.0f, 0.016f) : 0.0);
            const TimerQueue::Entry e{due, order++, static_cast<uint32_t>(order), 0};
            queue.Push(e, lane, length);
            reference.insert(e);
        }
        peak = std::max(peak, queue.size());
        while (!queue.empty() && queue.top().due <= now) {
            ASSERT_FALSE(reference.empty());
            ASSERT_EQ(queue.top().order, reference.begin()->order) << "frame " << frame;
            queue.pop();
            reference.erase(reference.begin());
        }
        ASSERT_EQ(queue.size(), reference.size());
    }
    EXPECT_LE(queue.lanesHeld(), peak) << "lanes of lengths no longer waited for are reused";
}

INSTANTIATE_TEST_SUITE_P(Waits, TimerQueueStreamTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithRandomLengths" : "FixedLengths"; });

// A repeat takes the entry that came due off the queue and queues its next round in one go.
// Whether it joins the lane it came from (alone there, or among others of its length) or, its
// length changed, another lane, the entries come out exactly as a sorted reference hands them out.
struct RepeatCase {
    const char* name;
    int repeats;
    bool otherWaits;  // one-shot waits in a lane kind of their own come and go among the repeats
    friend void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }
};

class TimerQueueRepeatTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(TimerQueueRepeatTest, ReplacingTheTopKeepsTheOrder) {
    const RepeatCase& c = GetParam();
    engine::Random random(5);
    TimerQueue queue;
    const auto before = [](const TimerQueue::Entry& a, const TimerQueue::Entry& b) { return a.Before(b); };
    std::set<TimerQueue::Entry, decltype(before)> reference(before);
    const double repeatLengths[] = {0.0083, 0.025, 0.2};
    const double waitLengths[] = {0.0, 0.2, 1.0};
    std::vector<double> length(static_cast<std::size_t>(c.repeats));
    uint64_t order = 0;
    double now = 0.0;
    for (int r = 0; r < c.repeats; ++r) {
        length[r] = repeatLengths[r % 3];
        // As a repeating call starts: its first round is a wait of its delay, 0 here.
        const TimerQueue::Entry e{now + 0.001 * r, order++, static_cast<uint32_t>(r), 0};
        queue.Push(e, 0, 0.0);
        reference.insert(e);
    }
    for (int frame = 0; frame < 3000; ++frame) {
        now += 1.0 / 60.0;
        if (c.otherWaits)
            for (int k = random.Range(0, 3); k > 0; --k) {
                const double wait = waitLengths[random.Range(0, 3)];
                const TimerQueue::Entry e{now + wait, order++, 1000000, 0};
                queue.Push(e, 0, wait);
                reference.insert(e);
            }
        while (!queue.empty() && queue.top().due <= now) {
            ASSERT_EQ(queue.top().order, reference.begin()->order) << "frame " << frame;
            const TimerQueue::Entry due = queue.top();
            reference.erase(reference.begin());
            if (due.slot >= static_cast<uint32_t>(c.repeats)) {
                queue.pop();
                continue;
            }
            double& len = length[due.slot];
            if (random.Range(0, 40) == 0) len = repeatLengths[random.Range(0, 3)];
            const TimerQueue::Entry next{due.due + len, order++, due.slot, 0};
            queue.ReplaceTop(next, 1, len);
            reference.insert(next);
        }
        ASSERT_EQ(queue.size(), reference.size());
        queue.Validate();
    }
}

INSTANTIATE_TEST_SUITE_P(Repeats, TimerQueueRepeatTest,
                         ::testing::Values(RepeatCase{"OneAlone", 1, false}, RepeatCase{"OneAmongWaits", 1, true},
                                           RepeatCase{"ManyOfThreeLengths", 40, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ReplaceTop promises to do what pop and then Push would. Each case queues a few entries, then
// replaces the top on one queue and pops and pushes on a twin: both must hand out the same
// entries in the same order, which is due order.
struct ReplaceCase {
    const char* name;
    std::vector<double> dues;  // queued first, all of kind 1 and length 4 unless `others`
    bool others;               // one more entry, due at 1.5, waits in a lane of its own kind
    double due;                // the replacement's due time
    int kind;
    double length;
    friend void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }
};

class TimerQueueReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(TimerQueueReplaceTest, DoesWhatPopAndThenPushWould) {
    const ReplaceCase& c = GetParam();
    TimerQueue replaced, twin;
    uint64_t order = 0;
    auto pushBoth = [&](double due, int kind, double length) {
        const TimerQueue::Entry e{due, order++, static_cast<uint32_t>(order), 0};
        replaced.Push(e, kind, length);
        twin.Push(e, kind, length);
    };
    for (const double due : c.dues) pushBoth(due, 1, 4.0);
    if (c.others) pushBoth(1.5, 0, 0.5);
    const TimerQueue::Entry next{c.due, order++, 999, 0};
    replaced.ReplaceTop(next, c.kind, c.length);
    twin.pop();
    twin.Push(next, c.kind, c.length);
    replaced.Validate();

    std::vector<uint64_t> fromReplaced, fromTwin;
    double last = -1.0;
    while (!replaced.empty()) {
        EXPECT_GE(replaced.top().due, last) << "out of due order";
        last = replaced.top().due;
        fromReplaced.push_back(replaced.top().order);
        replaced.pop();
    }
    for (; !twin.empty(); twin.pop()) fromTwin.push_back(twin.top().order);
    EXPECT_EQ(fromReplaced, fromTwin);
}

INSTANTIATE_TEST_SUITE_P(Contract, TimerQueueReplaceTest,
                         ::testing::Values(ReplaceCase{"AfterTheBackOfItsLane", {1.0, 5.0}, false, 6.0, 1, 4.0},
                                           ReplaceCase{"BeforeTheBackOfItsLane", {1.0, 5.0}, false, 3.0, 1, 4.0},
                                           ReplaceCase{"BeforeTheBackAmongOthers", {1.0, 5.0, 9.0}, true, 3.0, 1, 4.0},
                                           ReplaceCase{"AloneInItsLane", {1.0}, true, 2.0, 1, 4.0},
                                           ReplaceCase{"OfAnotherLength", {1.0, 5.0}, false, 3.0, 1, 2.0},
                                           ReplaceCase{"OfAnotherKind", {1.0, 5.0}, true, 3.0, 0, 4.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
