#pragma once
/// What the page's own scripts (and the browser test) may ask of the running game, through
/// functions exported to the page: what the screen shows, where the puck and the Play control
/// are, the live save record and its stored text, the kept best games as replay files.

namespace engine {
class Engine;
}

namespace app {

/// Lets the exported functions reach `engine` (null: no game running); `watching` when its
/// scene plays a best game back.
void ExposeToPage(engine::Engine* engine, bool watching);

}  // namespace app
