/*
 * Each update turns the field's current pixel size into the camera's orthographic size, so a
 * resized window is refitted on the next frame.
 */
#include "game/ui/MatchWidth.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace game {

float MatchWidth::OrthographicSizeFor(float sceneWidth, float viewWidth, float viewHeight) {
    const float perPixel = sceneWidth / viewWidth;
    // Orthographic size is half the visible height: 10 units across 540 by 960 pixels gives about
    // 8.89.
    const float half = perPixel * 0.5f;
    return half * viewHeight;
}

float MatchWidth::OrthographicSizeFor(float sceneWidth, const ScreenRect& field) {
    return OrthographicSizeFor(sceneWidth, field.width, field.height);
}

void MatchWidth::Start() { _camera = gameObject().GetComponent<Camera>(); }

void MatchWidth::Update() {
    // Stays empty when this object has no camera.
    if (!_camera) return;
    _camera->orthographicSize = OrthographicSizeFor(sceneWidth, engine().render().fieldRect());
}

}  // namespace game
