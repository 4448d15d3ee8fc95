#pragma once
/// Spins its object steadily about the axis out of the screen, in game time.

#include "game/flow/OwnDraws.h"
#include "platform/core/Behaviour.h"

namespace game {

using namespace engine;

class Rotator : public Behaviour {
public:
    float speed = 0.0f;            // degrees per second; its sign is the way round unless drawn
    bool randomDirection = false;  // draw the way round at set-up
    OwnDraws ownDraws;             // a daily stage's spin draws from a stream of its own

private:
    int rotationDirection = 0;  // -1 or +1 once drawn

public:
    // ---- hooks ----
    /// The draw of the way round.
    void Start() override;
    /// The spin; slow motion and the pause slow or stop it.
    void Update() override;

    // ---- read access for tests ----
    int drawnDirection() const { return rotationDirection; }
};

}  // namespace game
