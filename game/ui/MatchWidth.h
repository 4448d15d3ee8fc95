#pragma once
/// Keeps the orthographic camera fitted so the same world width fills the screen's width on
/// every screen shape; in portrait the visible height grows with the screen's height.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace game {
using namespace engine;

class MatchWidth : public Behaviour {
public:
    float sceneWidth = 10.0f;  // world units across the screen

    void Start() override;
    void Update() override;

    /// The orthographic size that shows `sceneWidth` across a screen of this many pixels,
    /// in 32-bit floats: the division first, then the halving, then the height.
    static float OrthographicSizeFor(float sceneWidth, int screenWidth, int screenHeight);

private:
    Ref<Camera> _camera;  // the camera on this object
};

}  // namespace game
