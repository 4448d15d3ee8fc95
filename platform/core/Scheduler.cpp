#include "platform/core/Scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Time.h"

namespace engine {

Scheduler::~Scheduler() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].kind == Kind::Routine && slots_[i].frame) slots_[i].routine().destroy();
}

// ---- slots ----

uint32_t Scheduler::Allocate(Kind kind, Behaviour& owner) {
    if (freeSlots_.empty()) Grow();
    const uint32_t index = freeSlots_.back();
    freeSlots_.pop_back();
    Slot& slot = slots_[index];
    slot.kind = kind;
    slot.owner = &owner;
    ++live_;
    return index;
}

void Scheduler::Grow() {
    freeSlots_.push_back(static_cast<uint32_t>(slots_.size()));
    slots_.emplace_back();
}

void Scheduler::Release(uint32_t index) {
    Slot& slot = slots_[index];
    ++slot.generation;  // queue entries that still name this slot are now stale
    if (slot.kind == Kind::Call) FreeCall(slot.call);
    slot.kind = Kind::Free;
    slot.owner = nullptr;
    slot.frame = nullptr;
    slot.running = false;
    slot.stopRequested = false;
    freeSlots_.push_back(index);
    --live_;
}

Scheduler::Call* Scheduler::NewCall() {
    if (freeCalls_.empty()) {
        callBlocks_.push_back(std::make_unique<Call[]>(kCallsPerBlock));
        Call* block = callBlocks_.back().get();
        for (size_t i = kCallsPerBlock; i-- > 0;) freeCalls_.push_back(&block[i]);
    }
    Call* call = freeCalls_.back();
    freeCalls_.pop_back();
    return call;
}

void Scheduler::FreeCall(Call* call) {
    if (call->running) {
        call->released = true;
        return;
    }
    call->fn = nullptr;  // what it holds goes now, as when the call is cancelled
    call->released = false;
    freeCalls_.push_back(call);
}

Scheduler::Entry Scheduler::NextEntry(double due, uint32_t slot) {
    return Entry{due, order_++, slot, slots_[slot].generation};
}

void Scheduler::Push(TimerQueue& queue, double due, uint32_t slot, Lane lane, double length) {
    queue.Push(NextEntry(due, slot), lane, length);
}

void Scheduler::Remember(std::vector<uint32_t>& list, uint32_t slot) {
    slots_[slot].ownerIndex = static_cast<uint32_t>(list.size());
    list.push_back(slot);
}

void Scheduler::Forget(std::vector<uint32_t>& list, uint32_t slot) {
    const uint32_t at = slots_[slot].ownerIndex;
    if (at >= list.size() || list[at] != slot) return;
    const uint32_t last = list.back();
    list[at] = last;
    slots_[last].ownerIndex = at;
    list.pop_back();
}

// ---- scheduled calls ----

void Scheduler::Invoke(Behaviour& owner, std::string name, std::function<void()> fn, float delay, float interval,
                       bool repeating) {
    const uint32_t index = Allocate(Kind::Call, owner);
    Call& call = *NewCall();
    call.name = std::move(name);
    call.fn = std::move(fn);
    call.interval = interval;
    call.repeating = repeating;
    slots_[index].call = &call;
    Remember(owner.invokes_, index);
    const double wait = std::max(0.0f, delay);
    Push(scaled_, time_.timeAsDouble() + wait, index, kWaitLane, wait);
}

void Scheduler::CancelInvoke(Behaviour& owner, std::string_view name) {
    for (size_t i = owner.invokes_.size(); i-- > 0;) {
        if (i >= owner.invokes_.size()) continue;
        const uint32_t index = owner.invokes_[i];
        if (slots_[index].call && slots_[index].call->name == name) {
            Forget(owner.invokes_, index);
            Release(index);
        }
    }
}

void Scheduler::CancelAllInvokes(Behaviour& owner) {
    for (uint32_t index : owner.invokes_) Release(index);
    owner.invokes_.clear();
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view name) const {
    for (uint32_t index : owner.invokes_)
        if (slots_[index].call && slots_[index].call->name == name) return true;
    return false;
}

void Scheduler::RunCall(TimerQueue& queue, const Entry& entry) {
    // The function runs in place; while it runs, a cancel (its own or one it makes) only
    // marks the call, which is freed once the function has returned.
    const uint32_t index = entry.slot;
    Call& call = *slots_[index].call;
    call.running = true;
    if (!call.repeating) {
        queue.pop();
        Forget(slots_[index].owner->invokes_, index);
        Release(index);
    } else {
        // Once per elapsed interval: the next due time follows from this one, not from now.
        const double next = call.interval > 0.0 ? entry.due + call.interval : time_.timeAsDouble() + 1e-9;
        queue.ReplaceTop(NextEntry(next, index), kRepeatLane, call.interval);
    }
    call.fn();
    call.running = false;
    if (call.released) FreeCall(&call);
}

// ---- waiting routines ----

RoutineId Scheduler::Start(Behaviour& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    const uint32_t index = Allocate(Kind::Routine, owner);
    slots_[index].frame = handle.address();
    auto& promise = handle.promise();
    promise.scheduler = this;
    promise.slot = index;
    Remember(owner.routines_, index);
    const RoutineId id{index, slots_[index].generation};
    ResumeRoutine(index);
    return id;
}

void Scheduler::ResumeRoutine(uint32_t index) {
    const uint32_t generation = slots_[index].generation;
    slots_[index].running = true;
    slots_[index].routine().resume();
    // The routine may have ended (its slot is then free) or asked to be stopped.
    Slot& slot = slots_[index];
    if (slot.generation != generation) return;
    slot.running = false;
    if (slot.stopRequested) DestroyRoutine(index);
}

void Scheduler::DestroyRoutine(uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.running) {
        slot.stopRequested = true;
        return;
    }
    auto handle = slot.routine();
    Forget(slot.owner->routines_, index);
    Release(index);
    handle.destroy();
}

void Scheduler::Finished(CoroutineHandle<Routine::promise_type> h) {
    const uint32_t index = h.promise().slot;
    Forget(slots_[index].owner->routines_, index);
    Release(index);
    h.destroy();
}

void Scheduler::Stop(Behaviour& owner, RoutineId id) {
    if (id.slot >= slots_.size()) return;
    const Slot& slot = slots_[id.slot];
    if (slot.kind != Kind::Routine || slot.generation != id.generation || slot.owner != &owner) return;
    DestroyRoutine(id.slot);
}

void Scheduler::StopAll(Behaviour& owner) {
    if (owner.routines_.empty()) return;  // most behaviours that leave have none
    const std::vector<uint32_t> routines = owner.routines_;
    for (uint32_t index : routines) DestroyRoutine(index);
}

void Scheduler::WaitScaled(CoroutineHandle<Routine::promise_type> h, float seconds) {
    const double wait = std::max(0.0f, seconds);
    Push(scaled_, time_.timeAsDouble() + wait, h.promise().slot, kWaitLane, wait);
}

void Scheduler::WaitRealtime(CoroutineHandle<Routine::promise_type> h, float seconds) {
    const double wait = std::max(0.0f, seconds);
    Push(realtime_, time_.unscaledTimeAsDouble() + wait, h.promise().slot, kWaitLane, wait);
}

void Scheduler::WaitNextFrame(CoroutineHandle<Routine::promise_type> h) {
    const uint32_t index = h.promise().slot;
    nextFrame_.push_back(Entry{static_cast<double>(time_.frameCount()), order_++, index, slots_[index].generation});
}

// ---- what routines ask for when they wait or end ----

void Routine::promise_type::FinalAwaiter::await_suspend(CoroutineHandle<promise_type> h) noexcept {
    // The scheduler frees the frame; nothing touches it after this call.
    h.promise().scheduler->Finished(h);
}

void Wait::await_suspend(CoroutineHandle<Routine::promise_type> h) const {
    h.promise().scheduler->WaitScaled(h, seconds);
}

void WaitRealtime::await_suspend(CoroutineHandle<Routine::promise_type> h) const {
    h.promise().scheduler->WaitRealtime(h, seconds);
}

void NextFrame::await_suspend(CoroutineHandle<Routine::promise_type> h) const {
    h.promise().scheduler->WaitNextFrame(h);
}

// ---- the frame step ----

void Scheduler::RunQueue(TimerQueue& queue, double now) {
    while (!queue.empty() && queue.top().due <= now) {
        // When thousands of routines and calls wait, more than the cache holds, one that runs
        // was last touched a while ago: its slot is fetched a few entries ahead, and once that
        // is in, what running it reads through the slot: a routine's frame, a call's record
        // (its function is stored there) and the owner, which the routine or call most likely
        // works on. A split storm runs thousands of repeating calls a frame, one a ball.
        // (Every entry names a slot that exists: the table never shrinks.)
        if (queue.size() > kFetchAheadFrom) {
            if (const Entry* soon = queue.Upcoming(kFetchSlotAhead)) Prefetch(&slots_[soon->slot]);
            if (const Entry* soon = queue.Upcoming(kFetchFrameAhead)) {
                const Slot& next = slots_[soon->slot];
                if (next.kind == Kind::Routine) {
                    Prefetch(next.frame);
                } else if (next.kind == Kind::Call) {
                    // What a run reads of the record, from its function to its flags: at most two lines.
                    Prefetch(&next.call->fn);
                    Prefetch(&next.call->released);
                }
                Prefetch(next.owner);  // null for a free slot
            }
        }
        const Entry entry = queue.top();
        if (entry.slot >= slots_.size() || slots_[entry.slot].generation != entry.generation) {
            queue.pop();
            continue;
        }
        // A call takes its own entry off the queue (a repeat puts the next one in its place).
        if (slots_[entry.slot].kind == Kind::Call) {
            RunCall(queue, entry);
            continue;
        }
        queue.pop();
        if (slots_[entry.slot].kind == Kind::Routine) ResumeRoutine(entry.slot);
    }
}

void Scheduler::RunDue() {
    if (time_.timeScale > 0.0f) RunQueue(scaled_, time_.timeAsDouble());
    RunQueue(realtime_, time_.unscaledTimeAsDouble());
    if (!nextFrame_.empty()) {
        // Only waits asked for in an earlier frame are due; the ones queued while these run
        // wait for the next frame.
        const double frame = static_cast<double>(time_.frameCount());
        std::vector<Entry> due;
        std::vector<Entry> later;
        for (const Entry& e : nextFrame_) (e.due < frame ? due : later).push_back(e);
        nextFrame_ = std::move(later);
        for (const Entry& e : due)
            if (e.slot < slots_.size() && slots_[e.slot].generation == e.generation &&
                slots_[e.slot].kind == Kind::Routine)
                ResumeRoutine(e.slot);
    }
}

// ---- checks ----

void Scheduler::Validate() const {
    std::vector<uint8_t> free(slots_.size(), 0);
    for (const uint32_t index : freeSlots_) {
        ENGINE_ASSERT(index < slots_.size(), "a free slot exists");
        ENGINE_ASSERT(free[index]++ == 0, "a slot is free once");
        ENGINE_ASSERT(slots_[index].kind == Kind::Free, "a free slot is of the free kind");
    }
    size_t live = 0;
    for (uint32_t index = 0; index < slots_.size(); ++index) {
        const Slot& slot = slots_[index];
        if (slot.kind == Kind::Free) {
            ENGINE_ASSERT(free[index] == 1, "a slot of the free kind is on the free list");
            ENGINE_ASSERT(!slot.owner && !slot.frame, "a free slot holds nothing");
            continue;
        }
        ++live;
        ENGINE_ASSERT(slot.owner, "a slot in use has an owner");
        // The owner's list of calls or routines names this slot where the slot says.
        const std::vector<uint32_t>& list = slot.kind == Kind::Call ? slot.owner->invokes_ : slot.owner->routines_;
        ENGINE_ASSERT(slot.ownerIndex < list.size() && list[slot.ownerIndex] == index,
                      "the owner's list names its slot where the slot says");
        if (slot.kind == Kind::Call) {
            ENGINE_ASSERT(slot.call && !slot.call->released, "a call's slot holds a call not yet released");
        } else {
            ENGINE_ASSERT(slot.frame, "a routine's slot holds its frame");
            ENGINE_ASSERT(slot.routine().promise().slot == index, "a routine knows its slot");
        }
    }
    ENGINE_ASSERT(live == live_, "the live count is the slots in use");
    ENGINE_ASSERT(live + freeSlots_.size() == slots_.size(), "every slot is in use or free");
    scaled_.Validate();
    realtime_.Validate();
}

}  // namespace engine
