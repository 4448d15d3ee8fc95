#pragma once
/// The Survival row trigger: it creeps down with the row it was placed with, and the controller
/// lays out the next row once it has come down far enough.

#include "platform/core/Behaviour.h"

namespace game {

using namespace engine;

class SpawnCheck : public Behaviour {
public:
    /// How far it comes down every physics step: the Survival blocks' own pace.
    static constexpr float kDescentPerStep = 0.002f;

    // ---- hooks ----
    /// The descent, in either mode.
    void FixedUpdate() override;
};

}  // namespace game
