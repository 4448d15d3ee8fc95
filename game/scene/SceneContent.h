#pragma once
/// What the scene's templates and tunables share: the looks and sounds, and the templates
/// themselves. It lives as long as the engine whose scene refers to it.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/scene/Assets.h"
#include "platform/core/Template.h"

namespace engine {
class Engine;
}

namespace game {

class SceneContent {
public:
    explicit SceneContent(engine::Engine& engine) : engine(engine) {}

    engine::Engine& engine;
    Assets assets;

    /// Keeps a template for the program's life; behaviours hold `const Template*` to it.
    const engine::Template& AddTemplate(std::string name, std::function<void(engine::GameObject&)> build) {
        templates_.push_back(engine::Template{name, std::move(build)});
        byName_[std::move(name)] = &templates_.back();
        return templates_.back();
    }
    const engine::Template* FindTemplate(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : it->second;
    }

    /// Every template, in the order they were added.
    const std::deque<engine::Template>& templates() const { return templates_; }

private:
    std::deque<engine::Template> templates_;  // a deque keeps addresses stable
    std::map<std::string, const engine::Template*> byName_;
};

}  // namespace game
