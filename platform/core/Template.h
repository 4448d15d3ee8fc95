#pragma once
/// An object template (a "prefab"): a named builder that makes an object tree. Templates are
/// defined once by the scene content and spawned any number of times with `Scene::Spawn`.

#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Template {
    std::string name;
    /// Adds the components and children of one copy to `root`. Runs inside the spawn, before
    /// any creation hook of the tree, with `root` already at the spawn position.
    std::function<void(GameObject& root)> build;
};

}  // namespace engine
