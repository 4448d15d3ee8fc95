#pragma once
/// Sits on the camera and plays its shakes: a small one in two variants for knocks, a big one
/// when the barrier breaks.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
}

namespace game {

using namespace engine;

class PlayerCamera : public Behaviour {
public:
    Ref<Animator> animator;  // states "Shake1", "Shake2" and "BigShake"

    /// A small shake, one of two variants at random. Each call restarts the shake, so knocks
    /// in quick succession cut each other short rather than pile up. With reduced motion the
    /// shakes still move the camera, so touches land where they always do and a seeded game
    /// plays the same, but the picture is drawn from where the camera rests.
    void CameraShake();
    void BigShake();

    /// The player's setting: with reduced motion the picture holds still.
    void SetReducedMotion(bool reduced);
    bool reducedMotion() const { return reducedMotion_; }

    void Start() override;

private:
    bool reducedMotion_ = false;
};

}  // namespace game
