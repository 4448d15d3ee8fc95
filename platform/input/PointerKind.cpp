#include "platform/input/PointerKind.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

bool TouchIsPrimaryPointer() {
#ifdef __EMSCRIPTEN__
    // A phone's browser reports a coarse pointer; a desktop browser with a mouse a fine one.
    return EM_ASM_INT({ return (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) ? 1 : 0; }) != 0;
#else
    return false;
#endif
}

}  // namespace engine
