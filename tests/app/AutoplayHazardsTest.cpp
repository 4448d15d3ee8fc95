// The bot and what falls from blocks: it keeps the puck out of a boulder's way and catches a
// pickup when no ball needs it, in the real scene.

#include <gtest/gtest.h>

#include <memory>

#include "app/Autoplay.h"
#include "game/balls/Ball.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/puck/Puck.h"
#include "game/scene/MainScene.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"

namespace app {
namespace {

using namespace engine;

class AutoplayHazardsTest : public ::testing::Test {
protected:
    AutoplayHazardsTest() : content(game::BuildMainScene(engine)), bot(engine) {}

    void Frame() {
        bot.BeforeFrame();
        engine.Step();
    }
    /// Lets the bot start a game and waits until it has a ball in play.
    void StartPlaying() {
        for (int i = 0; i < 600 && (Controller().gameEnded || Balls() == 0); ++i) Frame();
        ASSERT_FALSE(Controller().gameEnded);
        ASSERT_GT(Balls(), 0u);
    }
    game::GameManager& Controller() { return *game::GameManager::Instance; }
    game::Puck& ThePuck() { return *engine.scene().FindObjectOfType<game::Puck>(); }
    size_t Balls() { return engine.scene().FindObjectsOfType<game::Ball>().size(); }
    GameObject& Drop(const char* kind, Vector2 at) { return engine.scene().Spawn(*content->FindTemplate(kind), at); }

    Engine engine;
    std::unique_ptr<game::SceneContent> content;
    Autoplay bot;
};

TEST_F(AutoplayHazardsTest, BouldersDroppedRightAboveThePuckMissIt) {
    StartPlaying();
    for (const float offset : {0.0f, -0.5f, 0.6f, 0.0f, 0.3f}) {
        SCOPED_TRACE(offset);
        const float x = ThePuck().transform().position().x + offset;
        Ref<GameObject> boulder = &Drop("Boulder", {x, -0.5f});
        for (int i = 0; i < 240 && boulder && ThePuck().inPlay(); ++i) Frame();
        ASSERT_TRUE(ThePuck().inPlay());
        if (boulder) engine.scene().Destroy(*boulder);
        Frame();
    }
}

TEST_F(AutoplayHazardsTest, ACuboidFallingAsideIsCaughtWhileNoBallNeedsThePuck) {
    // The game starts, and before the first ball flies a cuboid falls off to one side.
    for (int i = 0; i < 600 && Controller().gameEnded; ++i) Frame();
    ASSERT_FALSE(Controller().gameEnded);
    const int before = game::SaveManager::Instance->state.cuboids;
    const float x = ThePuck().transform().position().x > 0.0f ? -1.5f : 1.5f;
    Ref<GameObject> cuboid = &Drop("Cuboid", {x, -1.0f});
    for (int i = 0; i < 240 && cuboid; ++i) Frame();
    EXPECT_EQ(game::SaveManager::Instance->state.cuboids, before + 1);
}

}  // namespace
}  // namespace app
