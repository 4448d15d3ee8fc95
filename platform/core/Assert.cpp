/*
 * Prints the broken invariant to standard error, then aborts.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void AssertFailed(const char* condition, const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: engine invariant broken: %s (%s)\n", file, line, what, condition);
    // abort() need not flush open streams, so flush first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
