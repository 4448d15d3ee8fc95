#pragma once
/// A trigger zone that pushes every ball inside it sideways with a constant force, once per
/// ball collider and physics step.

#include "platform/core/Behaviour.h"

namespace game {

using namespace engine;

class SideForce : public Behaviour {
public:
    float force = 0.0f;  // horizontal, per physics step; positive pushes right

    void OnTriggerStay2D(Collider2D& other) override;
};

}  // namespace game
