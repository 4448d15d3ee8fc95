#include "platform/core/TimerQueue.h"

#include <algorithm>

namespace engine {

void TimerQueue::Push(const Entry& entry, int lane, double length) {
    auto [it, added] = byKey_.try_emplace(Key{lane, length}, static_cast<uint32_t>(lanes_.size()));
    if (added) lanes_.emplace_back();
    const uint32_t index = it->second;
    Lane& l = lanes_[index];
    if (l.entries.empty() || !entry.Before(l.entries.back())) {
        l.entries.push_back(entry);
    } else {
        // Out of order (a clock set back, say): still keep the lane sorted.
        auto at = std::upper_bound(l.entries.begin(), l.entries.end(), entry,
                                   [](const Entry& a, const Entry& b) { return a.Before(b); });
        l.entries.insert(at, entry);
    }
    ++size_;
    if (l.heapIndex == SIZE_MAX) {
        heap_.push_back(index);
        l.heapIndex = heap_.size() - 1;
        SiftUp(l.heapIndex);
    } else if (l.entries.front().order == entry.order) {
        SiftUp(l.heapIndex);  // the new entry became this lane's front
    }
}

void TimerQueue::pop() {
    const uint32_t index = heap_.front();
    Lane& l = lanes_[index];
    l.entries.pop_front();
    --size_;
    if (!l.entries.empty()) {
        SiftDown(0);
        return;
    }
    l.heapIndex = SIZE_MAX;
    const uint32_t last = heap_.back();
    heap_.pop_back();
    if (!heap_.empty() && last != index) {
        Place(0, last);
        SiftDown(0);
    }
}

void TimerQueue::Place(size_t i, uint32_t lane) {
    heap_[i] = lane;
    lanes_[lane].heapIndex = i;
}

void TimerQueue::SiftUp(size_t i) {
    const uint32_t lane = heap_[i];
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (!LaneBefore(lane, heap_[parent])) break;
        Place(i, heap_[parent]);
        i = parent;
    }
    Place(i, lane);
}

void TimerQueue::SiftDown(size_t i) {
    const uint32_t lane = heap_[i];
    const size_t n = heap_.size();
    while (true) {
        size_t child = 2 * i + 1;
        if (child >= n) break;
        if (child + 1 < n && LaneBefore(heap_[child + 1], heap_[child])) ++child;
        if (!LaneBefore(heap_[child], lane)) break;
        Place(i, heap_[child]);
        i = child;
    }
    Place(i, lane);
}

}  // namespace engine
