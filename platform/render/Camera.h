#pragma once
/// Orthographic camera: it sees `orthographicSize` world units above and below its centre,
/// and as far to the sides as the field's rectangle on the screen allows (the whole screen,
/// or the 9:16 column between side bars on a wider one; see ScreenFit). Its position and turn
/// come from its transform. The first camera attached to the scene becomes the main camera.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    Color backgroundColor{0.04f, 0.05f, 0.09f, 1.0f};
    Color sideBarColor{0.02f, 0.025f, 0.05f, 1.0f};  // the bars beside the field on wide screens
    Color sideBarEdgeColor{0.3f, 0.4f, 0.6f, 0.6f};  // their glow along the field's edges

    /// With this set, the picture is drawn from `restPosition` and `restRotation` however the
    /// camera's transform moves: a shake still moves the camera (touches map as they always
    /// do, so play is the same) while the screen holds still.
    bool drawAtRest = false;
    Vector3 restPosition{0.0f, 0.0f, 0.0f};
    Rotation restRotation{};

    /// A screen point in pixels (origin bottom left) as a world point on the camera's plane
    /// (z of the camera). Points on the side bars map beyond the field's edges.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// A world point in screen pixels (origin bottom left); z is kept.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Width ÷ height of the view: of the field's rectangle on the screen.
    float aspect() const;
    /// Screen pixels per world unit at the current size.
    float pixelsPerUnit() const;

    void OnAttached() override;
    void OnDetaching() override;
    ~Camera() override;
};

}  // namespace engine
