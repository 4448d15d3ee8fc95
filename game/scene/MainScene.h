#pragma once
/// The main scene: every object of the game, built in start-up order into an engine.

#include <memory>

#include "game/scene/SceneContent.h"

namespace engine {
class Engine;
}

namespace game {

/// Builds the whole scene into `engine` and returns the content it refers to, which the
/// caller keeps alive as long as the engine.
std::unique_ptr<SceneContent> BuildMainScene(engine::Engine& engine);

}  // namespace game
