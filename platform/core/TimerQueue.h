#pragma once
/// The queue of timed entries behind scheduled calls and waiting routines.
///
/// A game waits for a handful of distinct lengths (1 s, 3 s, 0.2 s ...) thousands of times
/// over. Entries that wait the same length on a clock that only moves forward come due in the
/// order they were queued, so each length gets a lane that is a plain FIFO, and a small heap
/// over the lanes' fronts finds the next entry due. Pushing and popping cost O(log lanes)
/// and touch little memory, unlike one big heap of every entry.
///
/// Lanes live only while they hold entries: an emptied lane is kept for reuse by any length,
/// so random waits, each a length of its own, cost no more than the entries waiting now.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

    /// Queues `entry`, which waits `length` seconds in the lane kind `lane`. Entries of one kind
    /// and length usually come in order of due time and then share a lane; any other entry
    /// (a late one, say) still comes out in its place.
    void Push(const Entry& entry, int lane, double length) {
        // Most entries join the back of the lane that last took their kind and length.
        Recent& recent = recent_[RecentRow(lane, length)];
        if (recent.index < lanes_.size() && recent.lane == lane && recent.length == length) {
            Lane& l = lanes_[recent.index];
            // The generation matches only while the lane still holds entries, so it has a back.
            // Dropping the lane's popped part is left to the slow path.
            if (l.generation == recent.generation && !entry.Before(l.entries.back()) &&
                (l.head < kCompactAfter || 2 * l.head < l.entries.size())) {
                ++size_;
                l.entries.push_back(entry);  // behind the front: the heap is unchanged
                return;
            }
        }
        PushSlow(entry, lane, length);
    }
    bool empty() const { return heap_.empty(); }
    /// The entry due first. Only when not empty.
    const Entry& top() const { return lanes_[heap_.front()].front(); }
    void pop() {
        Lane& l = lanes_[heap_.front()];
        // The front lane keeps its place in the heap while its next entry is still due first.
        if (l.head + 1 < l.entries.size() && heap_.size() == 1) {
            ++l.head;
            --size_;
            return;
        }
        PopSlow();
    }
    /// The entry `ahead` places behind the first in its lane, if the lane holds that many:
    /// most likely among the next ones due, so worth fetching early. Only when not empty.
    const Entry* Upcoming(std::size_t ahead) const {
        const Lane& l = lanes_[heap_.front()];
        return l.head + ahead < l.entries.size() ? &l.entries[l.head + ahead] : nullptr;
    }
    std::size_t size() const { return size_; }
    /// Lanes held, in use or kept for reuse: never more than were ever in use at once.
    std::size_t lanesHeld() const { return lanes_.size(); }

private:
    struct Lane {
        std::vector<Entry> entries;  // from `head` on: waiting, in due order
        std::size_t head = 0;
        uint32_t generation = 0;           // +1 each time the lane empties, so old hints miss
        const Entry& front() const { return entries[head]; }
    };
    /// The lane that last took a kind and length, in a small table indexed by a mix of the
    /// two: finding it costs no search, and a miss (a new length, or two sharing a row) only
    /// opens another lane.
    struct Recent {
        double length = 0.0;
        int lane = 0;
        uint32_t index = UINT32_MAX;
        uint32_t generation = 0;
    };
    static constexpr int kRecentBits = 6;
    static std::size_t RecentRow(int lane, double length) {
        constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
        uint64_t bits = 0;
        std::memcpy(&bits, &length, sizeof bits);
        bits ^= static_cast<uint64_t>(static_cast<uint32_t>(lane)) * kMix;
        return static_cast<std::size_t>((bits * kMix) >> (64 - kRecentBits));
    }
    /// A lane that keeps taking entries while its front is popped drops its popped part once
    /// that is at least this long and half the lane.
    static constexpr std::size_t kCompactAfter = 32;

    void PushSlow(const Entry& entry, int lane, double length);
    void PopSlow();

    uint32_t OpenLane();
    bool LaneBefore(uint32_t a, uint32_t b) const { return lanes_[a].front().Before(lanes_[b].front()); }
    void SiftUp(std::size_t i);
    void SiftDown(std::size_t i);
    void Place(std::size_t i, uint32_t lane);

    std::vector<Lane> lanes_;
    std::vector<uint32_t> freeLanes_;
    std::array<Recent, std::size_t{1} << kRecentBits> recent_{};
    std::vector<uint32_t> heap_;  // lanes that hold entries, a min-heap on their fronts
    std::size_t size_ = 0;
};

}  // namespace engine
