// What the puck catches, as the player sees it in the main scene: the pickup's name over the
// puck for a moment, and a draining bar in the HUD for every timed effect while it lasts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/balls/Ball.h"
#include "game/blocks/Cuboid.h"
#include "game/blocks/Powerup.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/puck/Puck.h"
#include "game/puck/PuckDragInput.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneContent.h"
#include "game/ui/EffectBars.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PickupNotice.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"

namespace game::testing {
namespace {

using namespace engine;

// Starts a game in the main scene and checks what the player is shown for each catch: a name over
// the puck and a bar for a timed effect. The constructor finds the notice, the bars and the puck
// and presses on into play, so a test begins with the game running. Catch makes a pickup and sets
// it off without a collision, after which the tests read the notice's text and the share left on a
// bar. A share falls from 1 towards 0 as the engine is run, except for the puck's mode, which
// stays full until the game ends.
class PowerupDisplayTest : public ::testing::Test {
protected:
    PowerupDisplayTest() : content(BuildMainScene(engine)) {
        engine.Step();
        notice = engine.scene().FindObjectOfType<PickupNotice>();
        bars = engine.scene().FindObjectOfType<EffectBars>();
        puck = engine.scene().FindObjectOfType<Puck>();
        engine.scene().FindObjectOfType<MainMenu>()->Play();
        engine.Step();
    }
    /// The named pickup, caught by the puck (made high in the field, where nothing else
    /// touches it before it goes).
    void Catch(const char* pickup) {
        const Template* made = content->FindTemplate(pickup);
        ASSERT_NE(made, nullptr) << pickup;
        GameObject& object = engine.scene().Spawn(*made, Vector3{0.0f, 4.0f, 0.0f});
        // Set off directly, so the result does not depend on where the puck is or on the pickup
        // falling to it. The frame after it lets the notice and the bars take up the change.
        object.GetComponent<Powerup>()->Activate();
        engine.Step();
    }
    float ShareLeft(EffectBars::Effect effect) const { return bars->Share(effect); }

    Engine engine;
    std::unique_ptr<SceneContent> content;
    PickupNotice* notice = nullptr;
    EffectBars* bars = nullptr;
    Puck* puck = nullptr;
};

TEST_F(PowerupDisplayTest, EachPickupIsNamedOverThePuckForAMoment) {
    ASSERT_TRUE(notice && bars && puck);
    const struct {
        const char* pickup;
        std::string name;
    } cases[] = {
        {"Split Powerup", "Split!"},
        {"Phase Powerup", "Phase"},
        {"Gun Powerup", "Gun"},
        {"Health Powerup", "+1 health"},
        {"Slow Motion Powerup", "Slow motion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pickup);
        // The pickups follow each other with no wait, so each name has to replace the one before
        // while that is still showing.
        Catch(c.pickup);
        EXPECT_TRUE(notice->showing());
        EXPECT_EQ(notice->shownText(), c.name);
        EXPECT_GT(notice->panel->alpha, 0.0f);
    }
    // A shift names the mode the puck landed on.
    Catch("Puck Powerup");
    // The shift may land on either mode, so the test reads which one came up and expects its name.
    // Mode 0 is the puck unshifted.
    ASSERT_NE(puck->currentMode(), 0);
    EXPECT_EQ(notice->shownText(), puck->currentMode() == 1 ? "Wide" : "Disc");

    // The name stands over the puck, and leaves after its time, slow motion or not.
    const CanvasRect box = engine.ui().RectOf(notice->place->gameObject());
    // The puck is placed in the world and the notice on the canvas, so the position goes from
    // world to screen to canvas before the two are compared.
    const Vector2 puckOnCanvas = engine.ui().ScreenToCanvas([&] {
        const Vector3 s = engine.render().mainCamera()->WorldToScreenPoint(puck->transform().position());
        return Vector2{s.x, s.y};
    }());
    EXPECT_GT(box.y, puckOnCanvas.y);
    // Half the box's width is allowed, which asks that the puck's middle lies under the notice
    // somewhere, not that the two are centred.
    EXPECT_NEAR(box.x + box.width * 0.5f, puckOnCanvas.x, box.width * 0.5f);
    engine.RunFor(notice->showLength + 0.1f);
    EXPECT_FALSE(notice->showing());
    EXPECT_EQ(notice->panel->alpha, 0.0f);
}

TEST_F(PowerupDisplayTest, ACaughtCuboidShowsTheBalance) {
    // One below the expected text: 41 and the caught cuboid make 42, so the notice must show the
    // balance after the catch.
    SaveManager::Instance->state.cuboids = 41;
    const Template* made = content->FindTemplate("Cuboid");
    ASSERT_NE(made, nullptr);
    GameObject& cuboid = engine.scene().Spawn(*made, Vector3{0.0f, 4.0f, 0.0f});
    Collider2D* puckShape = nullptr;
    // The puck may carry several shapes, and the touch is built with the one tagged "Puck".
    for (Collider2D* shape : puck->gameObject().GetComponentsInChildren<Collider2D>())
        if (shape->gameObject().CompareTag("Puck")) puckShape = shape;
    ASSERT_NE(puckShape, nullptr);
    Collision2D touch;
    touch.collider = puckShape;
    touch.gameObject = &puckShape->gameObject();
    // The collision is handed over by hand and the text is read without running a frame, so the
    // notice has to change within the call.
    cuboid.GetComponent<Cuboid>()->OnCollisionEnter2D(touch);
    EXPECT_EQ(notice->shownText(), "+1 cuboid: 42");
}

TEST_F(PowerupDisplayTest, ATimedEffectsBarDrainsAndGoesWithTheEffect) {
    using Effect = EffectBars::Effect;
    for (Effect effect : {Effect::Gun, Effect::Phase, Effect::Slowmotion, Effect::PuckMode})
        EXPECT_EQ(ShareLeft(effect), 0.0f) << "nothing in force at the start";

    Catch("Gun Powerup");
    // Not exactly 1, because Catch has already run a frame of the gun's time.
    EXPECT_NEAR(ShareLeft(Effect::Gun), 1.0f, 0.02f);
    const float gunLength = engine.scene().FindObjectOfType<PuckDragInput>()->gunPowerupTime;
    engine.RunFor(gunLength * 0.5f);
    EXPECT_NEAR(ShareLeft(Effect::Gun), 0.5f, 0.05f) << "half the gun's time, half its bar";
    // The two halves and a tenth of a second more take the gun just past its end, where the share
    // must be exactly 0.
    engine.RunFor(gunLength * 0.5f + 0.1f);
    EXPECT_EQ(ShareLeft(Effect::Gun), 0.0f);
    EXPECT_EQ(bars->bars[0].group->alpha, 0.0f) << "the gun's bar goes with the gun";

    // Slow motion drains as the time scale climbs back; the bar goes once it is at 1.
    Catch("Slow Motion Powerup");
    EXPECT_GT(ShareLeft(Effect::Slowmotion), 0.9f);
    // Only the direction is checked, against this earlier reading, so the test does not depend on
    // how the time scale climbs.
    const float early = ShareLeft(Effect::Slowmotion);
    engine.RunFor(0.5f);
    EXPECT_LT(ShareLeft(Effect::Slowmotion), early);
    engine.RunFor(5.0f);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(ShareLeft(Effect::Slowmotion), 0.0f);

    // A shifted puck keeps its mode until the next respawn: its bar stands full.
    Catch("Puck Powerup");
    // Three seconds would show on a draining bar; this one must still be at exactly 1.
    engine.RunFor(3.0f);
    EXPECT_EQ(ShareLeft(Effect::PuckMode), 1.0f);
    GameManager::Instance->EndGame();
    engine.Step();
    EXPECT_EQ(ShareLeft(Effect::PuckMode), 0.0f) << "no bars between games";
}

TEST_F(PowerupDisplayTest, PhasingShowsUntilTheBallsAreSolidAgain) {
    using Effect = EffectBars::Effect;
    const Template* ball = content->FindTemplate("Ball");
    ASSERT_NE(ball, nullptr);
    // A ball is put in the field before the catch, so that phasing has one to act on.
    engine.scene().Spawn(*ball, Vector3{0.0f, 1.0f, 0.0f});
    engine.Step();
    Catch("Phase Powerup");
    EXPECT_NEAR(ShareLeft(Effect::Phase), 1.0f, 0.02f);
    engine.RunFor(1.0f);
    EXPECT_GT(ShareLeft(Effect::Phase), 0.0f);
    // After a second at least a fifth of the bar must be gone but not all of it, and after four
    // seconds the effect must be over. The exact length is left open between those limits.
    EXPECT_LT(ShareLeft(Effect::Phase), 0.8f);
    engine.RunFor(3.0f);
    EXPECT_EQ(ShareLeft(Effect::Phase), 0.0f);
}

}  // namespace
}  // namespace game::testing
