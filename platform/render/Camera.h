#pragma once
/// Orthographic camera: it sees `orthographicSize` world units above and below its centre,
/// and as far to the sides as the screen's aspect allows. Its position and turn come from
/// its transform. The first camera attached to the scene becomes the main camera.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    Color backgroundColor{0.04f, 0.05f, 0.09f, 1.0f};

    /// A screen point in pixels (origin bottom left) as a world point on the camera's plane
    /// (z of the camera).
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// A world point in screen pixels (origin bottom left); z is kept.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Screen width ÷ screen height.
    float aspect() const;
    /// Screen pixels per world unit at the current size.
    float pixelsPerUnit() const;

    void OnAttached() override;
    void OnDetaching() override;
    ~Camera() override;
};

}  // namespace engine
