#pragma once
/// What a run does with the player's progress when it ends, whatever ends it; the page does
/// the same when it is hidden or left, since a phone may close it from there without a word.

namespace engine {
class Engine;
}

namespace app {

/// Stores the live save record: cuboids caught so far stay, and a game still running is not
/// scored (its score counts only when it ends). The store's writes are finished on return.
void KeepProgress(engine::Engine& engine);

}  // namespace app
