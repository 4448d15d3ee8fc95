#pragma once
/// Waiting routines: C++20 coroutines owned by a behaviour.
///
///     Routine Ball::NudgeCooldown() {
///         co_await Wait(1.0f);
///         yNudgeApplied = false;
///     }
///     ...
///     StartCoroutine(NudgeCooldown());
///
/// A routine runs at once up to its first wait, then resumes in the frame step that follows
/// its due time (scheduled calls and routines together, in order of due time). It belongs to
/// the behaviour that started it and is destroyed with it. Scaled waits stand still while
/// the time scale is 0.

#include <cstddef>
#include <cstdint>
#include <exception>

#include "platform/core/Coroutine.h"

namespace engine {

class Scheduler;

class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;  // set by StartCoroutine
        uint32_t slot = 0;               // the scheduler's record of this routine (and its owner)

        /// Frames are counted so that benchmarks can report what a pending routine costs.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(CoroutineHandle<promise_type>::from_promise(*this)); }
        SuspendAlways initial_suspend() noexcept { return {}; }
        /// At the end the routine tells its scheduler, which frees the frame.
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(CoroutineHandle<promise_type> h) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        /// Frame hooks do not throw; a routine that does ends the program with a clear report.
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// A routine that was made but never started is simply dropped.
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Bytes held by coroutine frames of routines alive now (started or not).
    static std::size_t liveFrameBytes();

    /// Hands the coroutine over (to the scheduler); the Routine object is empty afterwards.
    CoroutineHandle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(CoroutineHandle<promise_type> h) : handle_(h) {}
    CoroutineHandle<promise_type> handle_;
};

/// Id of a started routine, for `StopCoroutine`. Stays unique for the engine's life.
struct RoutineId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const RoutineId&) const = default;
};

/// `co_await Wait(s)`: resume after `s` seconds of scaled game time.
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// `co_await WaitRealtime(s)`: resume after `s` real seconds, whatever the time scale.
struct WaitRealtime {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// `co_await NextFrame()`: resume in the next frame's step for due calls. A wait asked
/// between two frames (say, by a test) counts as asked in the frame that comes.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
