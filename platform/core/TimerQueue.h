#pragma once
/// The queue of timed entries behind scheduled calls and waiting routines.
///
/// A game waits for a handful of distinct lengths (1 s, 3 s, 0.2 s ...) thousands of times
/// over. Entries that wait the same length on a clock that only moves forward come due in the
/// order they were queued, so each length gets a lane that is a plain FIFO, and a small heap
/// over the lanes' fronts finds the next entry due. Pushing and popping cost O(log lanes)
/// and touch little memory, unlike one big heap of every entry.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {

class TimerQueue {
public:
    struct Entry {
        double due;       // seconds on the queue's clock
        uint64_t order;   // ties in due time run in the order they were queued
        uint32_t slot;
        uint32_t generation;
        bool Before(const Entry& o) const { return due != o.due ? due < o.due : order < o.order; }
    };

    /// Queues `entry`, which waits `length` seconds in the lane `lane` (entries of one lane and
    /// length must be pushed in order of due time; a late one is still placed correctly).
    void Push(const Entry& entry, int lane, double length);
    bool empty() const { return heap_.empty(); }
    /// The entry due first. Only when not empty.
    const Entry& top() const { return lanes_[heap_.front()].entries.front(); }
    void pop();
    std::size_t size() const { return size_; }

private:
    struct Lane {
        std::deque<Entry> entries;
        std::size_t heapIndex = SIZE_MAX;  // where the heap holds this lane; SIZE_MAX when empty
    };
    struct Key {
        int lane;
        double length;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::hash<double>()(k.length) * 31u + static_cast<std::size_t>(k.lane); }
    };

    bool LaneBefore(uint32_t a, uint32_t b) const { return lanes_[a].entries.front().Before(lanes_[b].entries.front()); }
    void SiftUp(std::size_t i);
    void SiftDown(std::size_t i);
    void Place(std::size_t i, uint32_t lane);

    std::vector<Lane> lanes_;
    std::unordered_map<Key, uint32_t, KeyHash> byKey_;
    std::vector<uint32_t> heap_;  // lanes that hold entries, a min-heap on their fronts
    std::size_t size_ = 0;
};

}  // namespace engine
