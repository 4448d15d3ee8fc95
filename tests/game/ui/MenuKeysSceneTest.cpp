// The menu keys in the main scene as the app builds it, pressed through the keyboard's events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/flow/GameManager.h"
#include "game/scene/MainScene.h"
#include "game/ui/GameplayHud.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"

namespace game::testing {
namespace {

using namespace engine;

class MenuKeysSceneTest : public ::testing::Test {
protected:
    MenuKeysSceneTest() {
        content = BuildMainScene(engine);
        engine.Step();
        hud = engine.scene().FindObjectOfType<GameplayHud>();
    }
    void Key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        engine.input().HandleEvent(e);
        engine.Step();
        engine.Step();
    }

    // The content outlives the engine, as in the app.
    std::unique_ptr<SceneContent> content;
    engine::Engine engine;
    GameplayHud* hud = nullptr;
};

TEST_F(MenuKeysSceneTest, EnterPlaysEscapePausesAndResumesAndAFocusLossPauses) {
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(GameManager::Instance->gameEnded);
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(hud->paused) << "nothing to pause on the menu";

    Key(SDLK_RETURN);
    ASSERT_FALSE(GameManager::Instance->gameEnded);
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(hud->paused);
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    Key(SDLK_AC_BACK);
    EXPECT_FALSE(hud->paused);

    engine.input().LoseFocus();
    engine.Step();
    EXPECT_TRUE(hud->paused);
    engine.input().LoseFocus();
    engine.Step();
    EXPECT_TRUE(hud->paused) << "a focus loss never resumes";
    Key(SDLK_SPACE);
    EXPECT_TRUE(hud->paused) << "Space presses Play only on the menu";
}

}  // namespace
}  // namespace game::testing
