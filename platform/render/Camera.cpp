#include "platform/render/Camera.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace engine {

Camera::~Camera() = default;

void Camera::OnAttached() { engine().render().RegisterCamera(*this); }

void Camera::OnDetaching() { engine().render().UnregisterCamera(*this); }

float Camera::aspect() const {
    const RenderSystem& render = engine().render();
    return static_cast<float>(render.screenWidth()) / static_cast<float>(render.screenHeight());
}

float Camera::pixelsPerUnit() const {
    return static_cast<float>(engine().render().screenHeight()) / (2.0f * orthographicSize);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const RenderSystem& render = engine().render();
    const float halfWidth = 0.5f * static_cast<float>(render.screenWidth());
    const float halfHeight = 0.5f * static_cast<float>(render.screenHeight());
    const float unitsPerPixel = orthographicSize / halfHeight;
    const Vector2 fromCentre{(screen.x - halfWidth) * unitsPerPixel, (screen.y - halfHeight) * unitsPerPixel};
    const Vector3 eye = transform().position();
    const Vector2 world = eye.xy() + transform().rotation().Rotate(fromCentre);
    return {world.x, world.y, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const RenderSystem& render = engine().render();
    const float halfWidth = 0.5f * static_cast<float>(render.screenWidth());
    const float halfHeight = 0.5f * static_cast<float>(render.screenHeight());
    const float pixelsPerUnit = halfHeight / orthographicSize;
    const Vector3 eye = transform().position();
    const Vector2 fromCentre = transform().rotation().Inverse().Rotate(world.xy() - eye.xy());
    return {halfWidth + fromCentre.x * pixelsPerUnit, halfHeight + fromCentre.y * pixelsPerUnit, world.z - eye.z};
}

}  // namespace engine
