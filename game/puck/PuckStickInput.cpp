#include "game/puck/PuckStickInput.h"

#include "game/puck/PuckDragInput.h"
#include "platform/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace game {

void PuckStickInput::Update() {
    if (!touch) touch = std::make_unique<VirtualTouch>(engine().input(), fingerId);
    const Camera* camera = engine().render().mainCamera();
    // In the menus and in a pause a finger would press buttons, so it is held only in play.
    if (!puckInput || !puckInput->gaming || time().timeScale <= 0.0f || !camera) {
        touch->Lift();
        return;
    }

    // The area and the speed are the game's, in world units; the finger lives in pixels, and
    // the window may have changed its size since the last frame.
    auto toScreen = [&](Vector2 world) {
        const Vector3 s = camera->WorldToScreenPoint(Vector3(world.x, world.y, 0.0f));
        return Vector2(s.x, s.y);
    };
    const ScreenArea area{toScreen(areaMin), toScreen(areaMax)};
    const float pixelsPerUnit = (toScreen(Vector2(1.0f, 0.0f)) - toScreen(Vector2(0.0f, 0.0f))).magnitude();
    const Vector3 puck = puckInput->transform().position();

    touch->Steer(StickDirection(engine().input(), bindings), toScreen(Vector2(puck.x, puck.y)),
                 moveSpeed * pixelsPerUnit, area, time().deltaTime());
}

}  // namespace game
