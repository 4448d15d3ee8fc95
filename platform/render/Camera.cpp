/*
 * Converts between screen pixels and world units for a view centred on the field's rectangle, and
 * keeps the camera registered with the render system while it is attached. The rectangle is read
 * on every call, so results follow a change of screen size.
 */
#include "platform/render/Camera.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace engine {

Camera::~Camera() = default;

void Camera::OnAttached() { engine().render().RegisterCamera(*this); }

void Camera::OnDetaching() { engine().render().UnregisterCamera(*this); }

float Camera::aspect() const {
    const ScreenRect view = engine().render().fieldRect();
    return view.width / view.height;
}

float Camera::pixelsPerUnit() const { return engine().render().fieldRect().height / (2.0f * orthographicSize); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const ScreenRect view = engine().render().fieldRect();
    // Half the height covers `orthographicSize` units: size 5 on 1000 pixels gives 0.01 units per
    // pixel.
    const float unitsPerPixel = orthographicSize / (0.5f * view.height);
    const Vector2 fromCentre{(screen.x - view.centreX()) * unitsPerPixel, (screen.y - view.centreY()) * unitsPerPixel};
    const Vector3 eye = transform().position();
    const Vector2 world = eye.xy() + transform().rotation().Rotate(fromCentre);
    return {world.x, world.y, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const ScreenRect view = engine().render().fieldRect();
    const float pixelsPerUnit = 0.5f * view.height / orthographicSize;
    const Vector3 eye = transform().position();
    // Undoes ScreenToWorldPoint in reverse order: subtract the eye first, then turn back, then
    // scale.
    const Vector2 fromCentre = transform().rotation().Inverse().Rotate(world.xy() - eye.xy());
    return {view.centreX() + fromCentre.x * pixelsPerUnit, view.centreY() + fromCentre.y * pixelsPerUnit,
            world.z - eye.z};
}

}  // namespace engine
