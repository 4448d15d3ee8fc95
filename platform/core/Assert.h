#pragma once
/// Invariants of the engine, checked in the checking builds (Debug and the sanitizer build the
/// tests run in, where ENGINE_CHECKS is defined) and compiled out of Release, where the frame
/// must cost nothing more. A broken invariant stops the program at once with what broke and
/// where: a structure that has gone wrong only gets worse, and the first sign is the useful one.
///
/// `ENGINE_ASSERT(condition, what)` checks one condition; each structure with subtle rules also
/// has a `Validate()` that checks all of them, which the engine runs after every frame there.

namespace engine {

[[noreturn]] void AssertFailed(const char* condition, const char* what, const char* file, int line);

#if defined(ENGINE_CHECKS)
inline constexpr bool kEngineChecks = true;
#define ENGINE_ASSERT(condition, what) \
    ((condition) ? static_cast<void>(0) : ::engine::AssertFailed(#condition, what, __FILE__, __LINE__))
#else
inline constexpr bool kEngineChecks = false;
// Still parsed, so a check cannot rot out of sight; never evaluated.
#define ENGINE_ASSERT(condition, what) static_cast<void>(sizeof(!(condition)))
#endif

}  // namespace engine
