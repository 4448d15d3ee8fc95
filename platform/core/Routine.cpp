#include "platform/core/Routine.h"

#include <new>

#include "platform/core/Scheduler.h"

namespace engine {
namespace {
std::size_t gLiveFrameBytes = 0;  // the engine runs on one thread

// Routine frames are small and come and go by the thousand, so freed ones are kept on a
// free list per size class (64-byte steps up to 1 KiB) and handed out again.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 16;
struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* gFreeFrames[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    gLiveFrameBytes += size;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeFrame* frame = gFreeFrames[c]) {
        gFreeFrames[c] = frame->next;
        return frame;
    }
    return ::operator new((c + 1) * kClassBytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    gLiveFrameBytes -= size;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);  // unsized: clang leaves sized deallocation off by default
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = gFreeFrames[c];
    gFreeFrames[c] = free;
}

std::size_t Routine::liveFrameBytes() { return gLiveFrameBytes; }

void Routine::promise_type::FinalAwaiter::await_suspend(CoroutineHandle<promise_type> h) noexcept {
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

void Wait::await_suspend(CoroutineHandle<Routine::promise_type> h) const {
    h.promise().scheduler->WaitScaled(h, seconds);
}

void WaitRealtime::await_suspend(CoroutineHandle<Routine::promise_type> h) const {
    h.promise().scheduler->WaitRealtime(h, seconds);
}

void NextFrame::await_suspend(CoroutineHandle<Routine::promise_type> h) const {
    h.promise().scheduler->WaitNextFrame(h);
}

}  // namespace engine
