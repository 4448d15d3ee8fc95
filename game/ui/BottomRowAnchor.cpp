#include "game/ui/BottomRowAnchor.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace game {

float BottomRowAnchor::WorldHeightFor(float heightOnCanvas, float orthographicSize, float canvasHeight) {
    if (canvasHeight <= 0.0f) return -orthographicSize;
    // The canvas covers the field's height exactly, so both measure the same span.
    const float worldPerReference = 2.0f * orthographicSize / canvasHeight;
    return -orthographicSize + heightOnCanvas * worldPerReference;
}

void BottomRowAnchor::Start() { Place(); }

void BottomRowAnchor::Update() { Place(); }

void BottomRowAnchor::Place() {
    // The camera rests at the origin; its shakes move the view, not the rows on it.
    const Camera* camera = engine().render().mainCamera();
    if (!camera) return;
    Vector3 at = transform().position();
    at.y = WorldHeightFor(heightOnCanvas, camera->orthographicSize, engine().ui().canvasSize().y);
    transform().SetPosition(at);
}

}  // namespace game
