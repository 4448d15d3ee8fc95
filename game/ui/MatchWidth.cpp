#include "game/ui/MatchWidth.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace game {

float MatchWidth::OrthographicSizeFor(float sceneWidth, int screenWidth, int screenHeight) {
    const float perPixel = sceneWidth / static_cast<float>(screenWidth);
    const float half = perPixel * 0.5f;
    return half * static_cast<float>(screenHeight);
}

void MatchWidth::Start() { _camera = gameObject().GetComponent<Camera>(); }

void MatchWidth::Update() {
    if (!_camera) return;
    const RenderSystem& render = engine().render();
    _camera->orthographicSize = OrthographicSizeFor(sceneWidth, render.screenWidth(), render.screenHeight());
}

}  // namespace game
