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
#include <memory>
#include <vector>

namespace engine {

class TimerQueue {
public:
    struct Entry {
        double due;      // seconds on the queue's clock
        uint64_t order;  // ties in due time run in the order they were queued
        uint32_t slot;
        uint32_t generation;
        bool Before(const Entry& o) const { return due != o.due ? due < o.due : order < o.order; }
    };

    /// Queues `entry`, which waits `length` seconds in the lane kind `lane`. Entries of one kind
    /// and length usually come in order of due time and then share a lane; any other entry
    /// (a late one, say) still comes out in its place.
    void Push(const Entry& entry, int lane, double length) {
        // Most entries join the back of the lane that last took their kind and length.
        const Recent& recent = recent_[RecentRow(lane, length)];
        if (HeldFor(recent, lane, length)) {
            Lane& l = lanes_[recent.index];
            // A lane still held has a back. A full ring is left to the slow path, which makes
            // it larger.
            if (!entry.Before(l.back()) && l.count <= l.mask) {
                ++size_;
                l.Append(entry);  // behind the front: the heap is unchanged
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
        if (l.count > 1) {
            l.DropFront();
            --size_;
            // The front lane keeps its place in the heap while its next entry is still due
            // before the fronts of the two lanes under it, as it mostly is: one lane of many
            // entries, a repeat say, comes due in runs.
            if (!StaysFirst(l.front())) SiftDown(0);
            return;
        }
        PopSlow();
    }
    /// Takes the entry due first and queues `entry` in its place, as `pop` and then `Push`
    /// would: a repeat that joins the lane it came from moves no lane out of the heap and in
    /// again, which a lane holding that one repeat alone did on every round. Only when not empty.
    void ReplaceTop(const Entry& entry, int lane, double length) {
        Lane& l = lanes_[heap_.front()];
        if (l.kind == lane && l.length == length && !entry.Before(l.back())) {
            l.DropFront();
            l.Append(entry);  // where the front went, so there is room
            if (!StaysFirst(l.front())) SiftDown(0);
            return;
        }
        pop();
        Push(entry, lane, length);
    }
    /// The entry `ahead` places behind the first in its lane, if the lane holds that many:
    /// most likely among the next ones due, so worth fetching early. Only when not empty.
    const Entry* Upcoming(std::size_t ahead) const {
        const Lane& l = lanes_[heap_.front()];
        return ahead < l.count ? &l.At(ahead) : nullptr;
    }
    std::size_t size() const { return size_; }
    /// Lanes held, in use or kept for reuse: never more than were ever in use at once.
    std::size_t lanesHeld() const { return lanes_.size(); }
    /// Checks every rule the queue rests on (ENGINE_ASSERT): each lane in due order within its
    /// ring, the heap over the lanes' fronts, every lane either in the heap or free, the count,
    /// and the recent table naming only lanes that still hold their kind and length.
    void Validate() const;

private:
    /// A lane is a ring: entries are taken from the front and added at the back without ever
    /// moving the ones in between, however long the lane keeps both going.
    struct Lane {
        std::unique_ptr<Entry[]> ring;  // mask + 1 entries (a power of two), or none yet
        uint32_t mask = 0;
        uint32_t head = 0;        // where the front is
        uint32_t count = 0;       // entries waiting, from the front on, in due order
        uint32_t generation = 0;  // +1 each time the lane empties, so old hints miss
        // The kind and length of every entry it holds, set when it opens. Entries come out in
        // order whatever lane they wait in; keeping a lane to one length is what lets the
        // later entries of that length find their place at its back. The table of recent
        // lanes reads them here.
        int kind = 0;
        double length = 0.0;
        const Entry& At(std::size_t i) const { return ring[(head + i) & mask]; }
        const Entry& front() const { return ring[head]; }
        const Entry& back() const { return At(count - 1); }
        /// Only while there is room (`count <= mask`).
        void Append(const Entry& entry) { ring[(head + count++) & mask] = entry; }
        void DropFront() {
            head = (head + 1) & mask;
            --count;
        }
        /// Twice the room (at least `kFirstRing`), the entries kept in order from the start.
        void Grow();
    };
    static constexpr uint32_t kFirstRing = 16;
    static constexpr uint32_t kNoLane = UINT32_MAX;
    /// The lane that last took a kind and length, in a small table indexed by a mix of the
    /// two: finding it costs no search. A kind and length may also sit in the row's partner
    /// (the row with the lowest bit flipped), so two that share a row keep a lane each instead
    /// of pushing each other out, which would open a new lane for the same length every time.
    struct Recent {
        uint32_t index = kNoLane;  // lanes are never taken away, so an index once set stays good
        uint32_t generation = 0;
    };
    /// Whether the lane `recent` names still holds the entries it held then.
    bool StillHeld(const Recent& recent) const {
        return recent.index != kNoLane && lanes_[recent.index].generation == recent.generation;
    }
    /// Whether that lane still holds entries, and of this kind and length.
    bool HeldFor(const Recent& recent, int kind, double length) const {
        if (!StillHeld(recent)) return false;
        const Lane& l = lanes_[recent.index];
        return l.kind == kind && l.length == length;
    }
    static constexpr int kRecentBits = 6;
    static std::size_t RecentRow(int lane, double length) {
        constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
        uint64_t bits = 0;
        std::memcpy(&bits, &length, sizeof bits);
        bits ^= static_cast<uint64_t>(static_cast<uint32_t>(lane)) * kMix;
        return static_cast<std::size_t>((bits * kMix) >> (64 - kRecentBits));
    }
    /// Whether `entry`, now the front of the lane at the top of the heap, is due before the
    /// fronts of the lanes under it.
    bool StaysFirst(const Entry& entry) const {
        const std::size_t n = heap_.size();
        if (n > 1 && !entry.Before(lanes_[heap_[1]].front())) return false;
        return n <= 2 || entry.Before(lanes_[heap_[2]].front());
    }
    void PushSlow(const Entry& entry, int lane, double length);
    /// Takes the front entry of a lane that holds only that one.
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
