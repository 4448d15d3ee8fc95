#pragma once
/// The blast of an explosive block: before its first frame it takes one point off every block
/// collider within its radius. A block it breaks may be explosive too, so blasts chain. The
/// template's own clean-up removes the object afterwards.

#include "platform/core/Behaviour.h"

namespace game {

using namespace engine;

class Explosion : public Behaviour {
public:
    float radius = 0.0f;  // world units around the explosion's position

    // ---- hooks ----
    /// The blast, once.
    void Start() override;
};

}  // namespace game
