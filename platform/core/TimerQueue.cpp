#include "platform/core/TimerQueue.h"

#include <utility>

#include "platform/core/Assert.h"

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

void TimerQueue::Validate() const {
    // Each lane is in the heap or free, never both, never twice.
    std::vector<uint8_t> seen(lanes_.size(), 0);
    for (const uint32_t index : heap_) {
        ENGINE_ASSERT(index < lanes_.size(), "the heap names a lane that exists");
        ENGINE_ASSERT(seen[index]++ == 0, "a lane is in the heap once");
    }
    for (const uint32_t index : freeLanes_) {
        ENGINE_ASSERT(index < lanes_.size(), "the free list names a lane that exists");
        ENGINE_ASSERT(seen[index]++ == 0, "a free lane is not also in the heap or free twice");
    }
    ENGINE_ASSERT(heap_.size() + freeLanes_.size() == lanes_.size(), "every lane is in the heap or free");

    // Lanes in the heap hold entries in due order, within their ring; free ones hold none.
    std::size_t entries = 0;
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        const Lane& l = lanes_[i];
        ENGINE_ASSERT(l.ring || l.mask == 0, "a lane without a ring has no room");
        ENGINE_ASSERT(((l.mask + 1) & l.mask) == 0, "a ring is a power of two");
        ENGINE_ASSERT(l.count <= l.mask + 1 && l.head <= l.mask, "a lane stays within its ring");
        entries += l.count;
        for (uint32_t k = 1; k < l.count; ++k)
            ENGINE_ASSERT(!l.At(k).Before(l.At(k - 1)), "a lane's entries come in due order");
    }
    for (const uint32_t index : heap_) ENGINE_ASSERT(lanes_[index].count > 0, "a lane in the heap holds entries");
    for (const uint32_t index : freeLanes_) ENGINE_ASSERT(lanes_[index].count == 0, "a free lane holds none");
    ENGINE_ASSERT(entries == size_, "the count is the entries in the lanes");

    // The heap: no lane's front is due before its parent's.
    for (std::size_t i = 1; i < heap_.size(); ++i)
        ENGINE_ASSERT(!LaneBefore(heap_[i], heap_[(i - 1) / 2]), "the heap keeps the earliest front on top");

    // A recent row whose lane still holds what it held names a lane in use.
    for (const Recent& recent : recent_) {
        if (recent.index == kNoLane) continue;
        ENGINE_ASSERT(recent.index < lanes_.size(), "a recent row names a lane that exists");
        if (StillHeld(recent)) ENGINE_ASSERT(lanes_[recent.index].count > 0, "a lane still held holds entries");
    }
}

}  // namespace engine
