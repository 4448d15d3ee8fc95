#pragma once
/// The Survival row trigger: it creeps down with the row it was placed with, and the controller
/// lays out the next row once it has come down far enough. It comes down at the Survival
/// blocks' own pace (`Block::kSurvivalDescentPerStep`) every physics step.

#include "platform/core/Behaviour.h"

namespace game {

using namespace engine;

class SpawnCheck : public Behaviour {
public:
    // ---- hooks ----
    /// The descent, in either mode.
    void FixedUpdate() override;
};

}  // namespace game
