#pragma once
/// Scheduled calls by name and waiting routines, in one timer queue per clock.
///
/// Every pending call or routine has a slot; queue entries name a slot and its generation, so
/// a call cancelled or a routine destroyed while queued is skipped when its time comes. Due
/// entries run in order of due time (ties in the order they were queued).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Routine.h"
#include "platform/core/TimerQueue.h"

namespace engine {

class Behaviour;
class Time;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Scheduled calls.
    void Invoke(Behaviour& owner, std::string name, std::function<void()> fn, float delay, float interval,
                bool repeating);
    void CancelInvoke(Behaviour& owner, std::string_view name);
    void CancelAllInvokes(Behaviour& owner);
    bool IsInvoking(const Behaviour& owner, std::string_view name) const;

    // Waiting routines.
    RoutineId Start(Behaviour& owner, Routine routine);
    void Stop(Behaviour& owner, RoutineId id);
    void StopAll(Behaviour& owner);
    void WaitScaled(CoroutineHandle<Routine::promise_type> h, float seconds);
    void WaitRealtime(CoroutineHandle<Routine::promise_type> h, float seconds);
    void WaitNextFrame(CoroutineHandle<Routine::promise_type> h);
    /// Called by a routine that ran to its end: frees its slot and frame.
    void Finished(CoroutineHandle<Routine::promise_type> h);

    /// Frame step 6: runs every call and routine now due. Scaled entries stand still while
    /// the time scale is 0; real-time waits and next-frame waits go on.
    void RunDue();

    /// Checks every rule the slots and queues rest on (ENGINE_ASSERT): the count of live slots,
    /// the free list, each slot's kind and what it holds, each owner's list naming it back,
    /// and both timer queues.
    void Validate() const;

    /// Pending scheduled calls and live routines (for tests and benchmarks).
    size_t pendingCount() const { return live_; }
    /// Bytes of bookkeeping one pending routine or call holds besides its own frame: its slot
    /// and its queue entry (for benchmarks).
    static constexpr size_t bytesPerPendingEntry() { return sizeof(Slot) + sizeof(Entry) + sizeof(uint32_t); }

private:
    enum class Kind : uint8_t { Free, Call, Routine };
    /// Calls live in blocks that never move, so a call's function runs where it is stored:
    /// the table of slots may grow while it runs, and a call cancelled while it runs (by
    /// itself, or by another call it makes) is freed only once it has returned.
    struct Call {
        std::string name;
        std::function<void()> fn;
        double interval = 0.0;
        bool repeating = false;
        bool running = false;
        bool released = false;  // cancelled or done while running: freed when it returns
    };
    static constexpr size_t kCallsPerBlock = 64;
    /// Kept small: a pending routine costs its frame, one slot and one queue entry.
    struct Slot {
        uint32_t generation = 0;
        Kind kind = Kind::Free;
        bool running = false;  // a routine being resumed right now (a stop then only marks it)
        bool stopRequested = false;
        uint32_t ownerIndex = 0;  // where the owner's list names this slot
        Behaviour* owner = nullptr;
        union {  // which one the kind says: a pending routine's slot stays at half a cache line
            void* frame = nullptr;
            Call* call;
        };
        CoroutineHandle<Routine::promise_type> routine() const {
            return CoroutineHandle<Routine::promise_type>::from_address(frame);
        }
    };
    using Entry = TimerQueue::Entry;
    /// Lanes of the timer queues: one-shot waits and delays, and repeating calls' intervals
    /// (a repeat is queued from its own due time, not from now, so it gets lanes of its own).
    enum Lane : int { kWaitLane = 0, kRepeatLane = 1 };

    /// How far ahead of the entry running the due loop fetches slots, and what it reads through
    /// a slot (a routine's frame, a call's record, the owner), and from how many entries
    /// waiting on (below that, they are still in the cache).
    static constexpr size_t kFetchAheadFrom = 2048;
    static constexpr size_t kFetchSlotAhead = 16;
    static constexpr size_t kFetchFrameAhead = 8;

    uint32_t Allocate(Kind kind, Behaviour& owner);
    /// One more free slot, at the end of the table (kept apart: it is rarely needed).
    [[gnu::noinline]] void Grow();
    void Release(uint32_t slot);
    Call* NewCall();
    void FreeCall(Call* call);
    /// The queue entry for `slot` due at `due`, next in queue order.
    Entry NextEntry(double due, uint32_t slot);
    void Push(TimerQueue& queue, double due, uint32_t slot, Lane lane, double length);
    void RunQueue(TimerQueue& queue, double now);
    /// Runs the call of the entry at the top of `queue`, which it takes off the queue.
    void RunCall(TimerQueue& queue, const Entry& entry);
    void ResumeRoutine(uint32_t slot);
    void DestroyRoutine(uint32_t slot);
    /// Adds the slot to (or takes it from) its owner's list of calls or routines, in constant
    /// time: a behaviour may have thousands of routines pending.
    void Remember(std::vector<uint32_t>& list, uint32_t slot);
    void Forget(std::vector<uint32_t>& list, uint32_t slot);

    const Time& time_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<std::unique_ptr<Call[]>> callBlocks_;
    std::vector<Call*> freeCalls_;
    TimerQueue scaled_;
    TimerQueue realtime_;
    std::vector<Entry> nextFrame_;
    uint64_t order_ = 0;
    size_t live_ = 0;
};

}  // namespace engine
