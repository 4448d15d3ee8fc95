#include "platform/core/TimerQueue.h"

#include <utility>

namespace engine {

void TimerQueue::Lane::Grow() {
    const uint32_t size = ring ? 2 * (mask + 1) : kFirstRing;
    auto larger = std::make_unique<Entry[]>(size);
    for (uint32_t i = 0; i < count; ++i) larger[i] = At(i);
    ring = std::move(larger);
    mask = size - 1;
    head = 0;
}

void TimerQueue::PushSlow(const Entry& entry, int lane, double length) {
    ++size_;
    const std::size_t row = RecentRow(lane, length);
    Recent& first = recent_[row];
    Recent& partner = recent_[row ^ 1];
    for (Recent* recent : {&first, &partner}) {
        if (!HeldFor(*recent, lane, length)) continue;
        Lane& l = lanes_[recent->index];
        if (entry.Before(l.back())) break;  // early for that lane: it waits in one of its own
        if (l.count > l.mask) l.Grow();
        l.Append(entry);
        return;
    }
    const uint32_t index = OpenLane();
    Lane& l = lanes_[index];
    if (!l.ring) l.Grow();
    l.kind = lane;
    l.length = length;
    l.Append(entry);
    // The new lane goes in the row itself. What held the row moves to the partner, unless
    // that entry's lane has emptied, or either of them named this same kind and length.
    const bool firstStale = !StillHeld(first) || HeldFor(first, lane, length);
    const bool partnerStale = !StillHeld(partner) || HeldFor(partner, lane, length);
    if (!firstStale && partnerStale) partner = first;
    first = Recent{index, l.generation};
    heap_.push_back(index);
    SiftUp(heap_.size() - 1);
}

void TimerQueue::PopSlow() {
    // The front lane's last entry goes: the lane waits for reuse by any length, its ring kept.
    const uint32_t index = heap_.front();
    Lane& l = lanes_[index];
    l.DropFront();
    --size_;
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
