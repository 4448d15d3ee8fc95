#include "platform/core/TimerQueue.h"

#include <cstring>

namespace engine {

namespace {
// A lane that keeps taking entries while its front is popped drops its popped part once that
// is at least this long and half the lane.
constexpr std::size_t kCompactAfter = 32;
constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
}  // namespace

std::size_t TimerQueue::RecentRow(int lane, double length) {
    uint64_t bits = 0;
    std::memcpy(&bits, &length, sizeof bits);
    bits ^= static_cast<uint64_t>(static_cast<uint32_t>(lane)) * kMix;
    return static_cast<std::size_t>((bits * kMix) >> (64 - kRecentBits));
}

void TimerQueue::Push(const Entry& entry, int lane, double length) {
    ++size_;
    Recent& recent = recent_[RecentRow(lane, length)];
    if (recent.index < lanes_.size() && recent.lane == lane && recent.length == length) {
        Lane& l = lanes_[recent.index];
        // The generation matches only while the lane still holds entries, so it has a back.
        if (l.generation == recent.generation && !entry.Before(l.entries.back())) {
            if (l.head >= kCompactAfter && 2 * l.head >= l.entries.size()) {
                l.entries.erase(l.entries.begin(), l.entries.begin() + static_cast<std::ptrdiff_t>(l.head));
                l.head = 0;
            }
            l.entries.push_back(entry);  // behind the front: the heap is unchanged
            return;
        }
    }
    const uint32_t index = OpenLane();
    Lane& l = lanes_[index];
    l.entries.push_back(entry);
    recent = Recent{length, lane, index, l.generation};
    heap_.push_back(index);
    SiftUp(heap_.size() - 1);
}

void TimerQueue::pop() {
    const uint32_t index = heap_.front();
    Lane& l = lanes_[index];
    ++l.head;
    --size_;
    if (l.head < l.entries.size()) {
        SiftDown(0);
        return;
    }
    // Empty: the lane waits for reuse by any length, its storage kept.
    l.entries.clear();
    l.head = 0;
    ++l.generation;
    freeLanes_.push_back(index);
    const uint32_t last = heap_.back();
    heap_.pop_back();
    if (!heap_.empty() && last != index) {
        Place(0, last);
        SiftDown(0);
    }
}

uint32_t TimerQueue::OpenLane() {
    if (!freeLanes_.empty()) {
        const uint32_t index = freeLanes_.back();
        freeLanes_.pop_back();
        return index;
    }
    lanes_.emplace_back();
    return static_cast<uint32_t>(lanes_.size() - 1);
}

void TimerQueue::Place(std::size_t i, uint32_t lane) { heap_[i] = lane; }

void TimerQueue::SiftUp(std::size_t i) {
    const uint32_t lane = heap_[i];
    while (i > 0) {
        const std::size_t parent = (i - 1) / 2;
        if (!LaneBefore(lane, heap_[parent])) break;
        Place(i, heap_[parent]);
        i = parent;
    }
    Place(i, lane);
}

void TimerQueue::SiftDown(std::size_t i) {
    const uint32_t lane = heap_[i];
    const std::size_t n = heap_.size();
    while (true) {
        std::size_t child = 2 * i + 1;
        if (child >= n) break;
        if (child + 1 < n && LaneBefore(heap_[child + 1], heap_[child])) ++child;
        if (!LaneBefore(heap_[child], lane)) break;
        Place(i, heap_[child]);
        i = child;
    }
    Place(i, lane);
}

}  // namespace engine
