#pragma once
/// Keeps the orthographic camera fitted so the same world width fills the field's width on
/// every screen shape. On screens 9:16 or narrower the field is the whole screen, so the width
/// fits and the visible height grows with the screen's height; on wider ones the field is the
/// 9:16 column between the side bars, so the whole field is seen at its full height.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenFit.h"

namespace game {
using namespace engine;

class MatchWidth : public Behaviour {
public:
    float sceneWidth = 10.0f;  // world units across the screen

    void Start() override;
    void Update() override;

    /// The orthographic size that shows `sceneWidth` across a view of this many pixels,
    /// in 32-bit floats: the division first, then the halving, then the height.
    static float OrthographicSizeFor(float sceneWidth, float viewWidth, float viewHeight);
    /// The same for the field's rectangle on the screen (RenderSystem::fieldRect).
    static float OrthographicSizeFor(float sceneWidth, const ScreenRect& field);

private:
    Ref<Camera> _camera;  // the camera on this object
};

}  // namespace game
