#pragma once
/// The frame loop of a web page: the browser owns it and calls back once per animation frame,
/// at the display's rate, so the program hands over its frame body instead of looping.

#include <functional>

namespace engine {

/// Calls `frame` at every animation frame of the page from now on; never returns. The
/// caller's locals stay alive (the call leaves its stack in place, and the page is built
/// without exception catching, so no destructor runs), so `frame` may refer to them. `frame`
/// returns false to stop the loop for good.
[[noreturn]] void RunBrowserFrames(std::function<bool()> frame);

}  // namespace engine
