// The main scene asks only for looks, clips, trails and sounds that exist: a misspelt name
// would otherwise draw a placeholder or play nothing, silently.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene/MainScene.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"

namespace game {
namespace {

TEST(MainSceneAssets, TheSceneAndEveryTemplateAskOnlyForAssetsThatExist) {
    engine::Engine engine;
    std::unique_ptr<SceneContent> content = BuildMainScene(engine);
    engine.Step();
    // Templates build their looks when spawned, so spawn each once.
    for (const engine::Template& prefab : content->templates()) engine.scene().Spawn(prefab, {0.0f, 0.0f, 0.0f});
    for (int frame = 0; frame < 3; ++frame) engine.Step();
    EXPECT_EQ(content->assets.MissingNames(), std::vector<std::string>{});
}

}  // namespace
}  // namespace game
