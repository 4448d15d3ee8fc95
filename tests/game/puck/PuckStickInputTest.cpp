// The keyboard and a gamepad in the main scene as the app builds it, driven through SDL's own
// key and controller events: they steer the puck as a finger would, inside its area, give way
// to a real finger, and Start and A work the menus and the pause.

#include "game/puck/PuckStickInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/flow/GameManager.h"
#include "game/puck/PuckDragInput.h"
#include "game/scene/MainScene.h"
#include "game/scene/PlayfieldContent.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace game::testing {
namespace {

using namespace engine;

class PuckStickInputTest : public ::testing::Test {
protected:
    PuckStickInputTest() {
        content = BuildMainScene(engine);
        engine.Step();
        Scene& scene = engine.scene();
        menu = scene.FindObjectOfType<MainMenu>();
        hud = scene.FindObjectOfType<GameplayHud>();
        drag = scene.FindObjectOfType<PuckDragInput>();
        stick = scene.FindObjectOfType<PuckStickInput>();
    }

    void Key(SDL_Keycode sym, SDL_Scancode scancode, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        engine.input().HandleEvent(e);
    }
    void Pad(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 0;
        e.cbutton.button = button;
        engine.input().HandleEvent(e);
    }
    void PadTap(Uint8 button) {
        Pad(button, true);
        engine.Step();
        Pad(button, false);
        engine.Step();
    }
    void StickX(float tilt) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 0;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = static_cast<Sint16>(tilt * 32767.0f);
        engine.input().HandleEvent(e);
    }
    /// A game started from the main menu with a pad's A, as a player on the sofa would.
    void StartWithA() {
        menu->ToggleTutorialPanel(false);  // a first launch may open it over the menu
        PadTap(SDL_CONTROLLER_BUTTON_A);
        ASSERT_FALSE(GameManager::Instance->gameEnded) << "A pressed Play";
        ASSERT_TRUE(drag->gaming);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Step();
    }
    Vector2 Puck() const { return drag->rb->position(); }
    /// A hand's finger held over a world point.
    void FingerAt(Vector2 world) {
        const Vector3 s = engine.render().mainCamera()->WorldToScreenPoint(Vector3(world.x, world.y, 0.0f));
        engine.input().SetScriptedTouch(Vector2(s.x, s.y));
    }

    // The content outlives the engine, as in the app.
    std::unique_ptr<SceneContent> content;
    engine::Engine engine;
    MainMenu* menu = nullptr;
    GameplayHud* hud = nullptr;
    PuckDragInput* drag = nullptr;
    PuckStickInput* stick = nullptr;
};

TEST_F(PuckStickInputTest, HoldingRightGlidesThePuckToTheFieldsEdgeAndUpPushesItUp) {
    ASSERT_NE(stick, nullptr);
    // On the menu a held key puts no finger down: it would press buttons.
    Key(SDLK_RIGHT, SDL_SCANCODE_RIGHT, true);
    Run(0.2f);
    EXPECT_EQ(engine.input().touchCount(), 0);
    Key(SDLK_RIGHT, SDL_SCANCODE_RIGHT, false);
    StartWithA();
    Run(0.1f);
    const Vector2 home = Puck();
    // From the left edge, for the longest run the field has.
    Key(SDLK_LEFT, SDL_SCANCODE_LEFT, true);
    Run(0.5f);
    Key(SDLK_LEFT, SDL_SCANCODE_LEFT, false);
    Run(0.1f);
    ASSERT_NEAR(Puck().x, stick->areaMin.x, 0.02f);

    // The finger goes at its speed, and the puck, once it has caught up, goes with it.
    Key(SDLK_RIGHT, SDL_SCANCODE_RIGHT, true);
    Run(0.1f);
    const float puck0 = Puck().x;
    const float finger0 = drag->dragTarget().x;
    Run(0.25f);
    EXPECT_NEAR((drag->dragTarget().x - finger0) / 0.25f, stick->moveSpeed, 0.01f * stick->moveSpeed);
    EXPECT_NEAR((Puck().x - puck0) / 0.25f, stick->moveSpeed, 0.08f * stick->moveSpeed);
    EXPECT_NEAR(Puck().y, home.y, 0.05f) << "Right alone moves along the bottom";

    // It stops at the edge of its area, with the paddle inside the wall, and stays there.
    Run(0.6f);
    EXPECT_NEAR(Puck().x, stick->areaMax.x, 0.02f);
    EXPECT_LT(stick->areaMax.x, FieldDef{}.rightX);
    Run(0.3f);
    EXPECT_NEAR(Puck().x, stick->areaMax.x, 0.02f);

    // W (where it sits on the keyboard) pushes it up, no higher than the drag lets it.
    Key(SDLK_w, SDL_SCANCODE_W, true);
    Run(0.6f);
    EXPECT_NEAR(Puck().y, drag->maxYHeight, 0.02f);
    EXPECT_NEAR(Puck().x, stick->areaMax.x, 0.02f);

    // Let go: the finger comes up and the puck stops where it is, immovable again.
    Key(SDLK_RIGHT, SDL_SCANCODE_RIGHT, false);
    Key(SDLK_w, SDL_SCANCODE_W, false);
    engine.Step();
    engine.Step();
    EXPECT_FALSE(stick->steering());
    EXPECT_TRUE(drag->rb->isKinematic());
    EXPECT_EQ(drag->rb->velocity(), Vector2(0.0f, 0.0f));
    const Vector2 stopped = Puck();
    Run(0.3f);
    EXPECT_EQ(Puck(), stopped);
}

TEST_F(PuckStickInputTest, ARealFingerOverridesTheKeysAndTheKeysComeBackWhereThePuckIs) {
    StartWithA();
    Key(SDLK_a, SDL_SCANCODE_A, true);
    Run(0.2f);
    ASSERT_LT(Puck().x, -1.0f);

    // A finger goes down while A is still held: the puck follows the finger alone.
    FingerAt(Vector2(1.5f, -4.5f));
    Run(0.6f);
    EXPECT_FALSE(stick->steering());
    EXPECT_NEAR(Puck().x, 1.5f, 0.05f);
    EXPECT_NEAR(Puck().y, -4.5f, 0.05f);

    // The finger lifts with the key held: the key steers again from where the puck stands.
    engine.input().SetScriptedTouch(std::nullopt);
    Run(0.1f);
    EXPECT_TRUE(stick->steering());
    EXPECT_GT(Puck().x, 0.5f) << "no jump back to where the key's finger was";
    EXPECT_LT(Puck().x, 1.5f);
    EXPECT_NEAR(Puck().y, -4.5f, 0.05f);
}

TEST_F(PuckStickInputTest, ThePadsStickSteersStartPausesAndResumesAndAResumes) {
    StartWithA();
    StickX(1.0f);
    Run(0.3f);
    const float moved = Puck().x;
    EXPECT_GT(moved, 1.5f);

    // Start pauses: the clock stops and the steering finger comes up.
    PadTap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(hud->paused);
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    EXPECT_FALSE(stick->steering());
    Run(0.3f);
    EXPECT_NEAR(Puck().x, moved, 0.2f);

    PadTap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(hud->paused);
    EXPECT_EQ(engine.time.timeScale, 1.0f);

    // A presses the pause menu's main button, Resume.
    PadTap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(hud->paused);
    PadTap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(hud->paused);

    // The D-pad steers too.
    StickX(0.0f);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    const float before = Puck().x;
    Run(0.3f);
    EXPECT_LT(Puck().x, before - 1.0f);
}

}  // namespace
}  // namespace game::testing
