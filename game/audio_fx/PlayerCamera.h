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
    /// in quick succession cut each other short rather than pile up.
    void CameraShake();
    void BigShake();
};

}  // namespace game
