#include "platform/core/Routine.h"

#include <new>

#include "platform/core/Scheduler.h"

namespace engine {
namespace {
std::size_t gLiveFrameBytes = 0;  // the engine runs on one thread
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    gLiveFrameBytes += size;
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    gLiveFrameBytes -= size;
    ::operator delete(frame, size);
}

std::size_t Routine::liveFrameBytes() { return gLiveFrameBytes; }

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // The scheduler frees the frame; nothing touches it after this call.
    h.promise().scheduler->Finished(h);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was made but never started is simply dropped.
    if (handle_) handle_.destroy();
}

void Wait::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().scheduler->WaitScaled(h, seconds);
}

void WaitRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().scheduler->WaitRealtime(h, seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().scheduler->WaitNextFrame(h);
}

}  // namespace engine
