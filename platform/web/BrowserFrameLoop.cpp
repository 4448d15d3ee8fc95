#include "platform/web/BrowserFrameLoop.h"

#include <emscripten.h>

#include <utility>

namespace engine {
namespace {

std::function<bool()> gFrame;  // the page runs one loop

void OneFrame() {
    if (!gFrame()) emscripten_cancel_main_loop();
}

}  // namespace

void RunBrowserFrames(std::function<bool()> frame) {
    gFrame = std::move(frame);
    // 0 frames a second: the browser's animation frames set the pace. Simulating an endless
    // loop stops the caller here without unwinding its stack.
    emscripten_set_main_loop(OneFrame, 0, 1);
    __builtin_unreachable();
}

}  // namespace engine
