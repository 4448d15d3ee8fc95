// The timer queue must hand entries out in (due, order) order whatever lanes they wait in.

#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
