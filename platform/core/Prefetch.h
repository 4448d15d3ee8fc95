#pragma once
/// Asking ahead for memory a loop will soon read. Only a hint: results never depend on it.
///
/// Worth it only where a loop walks thousands of objects, each in its own corner of memory,
/// more than the cache holds (a split storm's balls): there the walk waits on memory, not on
/// work. Each use sits behind a size threshold, measured with the storm benchmarks, below
/// which the walk is the plain one.

#include <cstddef>

namespace engine {

/// The first `lines` cache lines at `at` (null is fine: the processor ignores it).
inline void Prefetch(const void* at, int lines = 1) {
    if (!at) return;
    const char* bytes = static_cast<const char*>(at);
    for (int line = 0; line < lines; ++line) __builtin_prefetch(bytes + std::ptrdiff_t{64} * line);
}

/// The same, for a place about to be written.
inline void PrefetchForWrite(const void* at, std::size_t bytes) {
    const char* first = static_cast<const char*>(at);
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(first + offset, 1);
}

}  // namespace engine
