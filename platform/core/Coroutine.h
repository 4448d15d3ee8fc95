#pragma once
/// The C++20 coroutine types from whichever header the standard library has: older libc++
/// (the one the WebAssembly build compiles with) ships them only in `std::experimental`.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
template <class Promise = void>
using CoroutineHandle = std::coroutine_handle<Promise>;
using SuspendAlways = std::suspend_always;
}  // namespace engine
#else
#include <experimental/coroutine>
namespace engine {
template <class Promise = void>
using CoroutineHandle = std::experimental::coroutine_handle<Promise>;
using SuspendAlways = std::experimental::suspend_always;
}  // namespace engine
#endif
