#pragma once
/// The root of a group of blocks built as one template: it takes a random quarter turn as a
/// whole, and removes itself once every piece has broken.

#include "game/flow/OwnDraws.h"
#include "platform/core/Behaviour.h"

namespace game {

using namespace engine;

class MultiblockRotator : public Behaviour {
public:
    int numberOfPieces = 0;     // pieces still standing; each piece's break counts it down
    bool canBeRotated = false;  // a random quarter turn at set-up
    OwnDraws ownDraws;          // a daily stage's group draws from a stream of its own

    // ---- hooks ----
    void Start() override;
    /// Removal once the count is spent.
    void Update() override;

    // ---- operations ----
    /// The random quarter turn, replacing whatever turn the group had.
    void Rotate();
};

}  // namespace game
