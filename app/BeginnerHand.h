#pragma once
/// How a newcomer's finger plays: it follows the lowest falling ball sideways at a finger's
/// pace, a reaction time behind what the eye saw and a little off, and flicks up when the ball
/// is about to land. It never aims a shot. It only decides where the finger is; the autoplay
/// bot puts it on the screen. Its slips come from a generator of its own, so the game's random
/// draws are the same whatever the hand does.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace app {

/// How the newcomer's hand moves. World units and seconds of game time.
struct BeginnerHandDef {
    /// How long the eye takes to turn what it sees into a move, seconds.
    float reactionTime = 0.1f;
    /// Most the finger ends up beside the ball's x, world units; drawn afresh for every fall.
    float aimError = 0.3f;
    /// Fastest the finger slides, world units per second: across the field in about a second.
    float fingerSpeed = 7.0f;
    /// Upward speed of a flick, world units per second: a nudge, not a swing.
    float flickSpeed = 6.0f;
    /// How far a flick lifts the finger, world units.
    float flickRise = 0.6f;
    /// A flick starts when the ball looks this close to landing on the puck, seconds.
    float flickLead = 0.2f;
    /// A ball further than this beside the puck is not flicked at, world units.
    float flickReach = 1.0f;
    /// Height the finger rests at between flicks, world units.
    float restY = -4.3f;
    /// The walls' inner faces: the finger stays between them, world units.
    float leftX = -3.3f;
    float rightX = 3.3f;
};

class BeginnerHand {
public:
    /// A ball as the eye sees it in one frame.
    struct BallSeen {
        engine::Vector2 position;
        engine::Vector2 velocity;
    };

    explicit BeginnerHand(uint64_t seed, BeginnerHandDef def = {});

    /// Puts the finger back at rest over the middle, forgetting what was seen (a new game).
    void Reset();

    /// One frame of `dt` seconds: the eye takes in `balls` and the puck's top at `puckTop`
    /// (its height, world units), the hand acts on what it saw a reaction time ago. Returns
    /// where the finger is now.
    engine::Vector2 Step(float dt, float puckTop, const std::vector<BallSeen>& balls);

    engine::Vector2 finger() const { return finger_; }
    bool flicking() const { return flick_ == Flick::Rising; }

private:
    /// What the eye took in: the lowest falling ball, if any, at a moment of game time.
    struct Sighting {
        double time = 0.0;
        bool falling = false;
        BallSeen ball;
        float puckTop = 0.0f;
    };
    enum class Flick { Ready, Rising, Settling };

    /// The newest sighting at least a reaction time old, or none yet.
    const Sighting* Recalled() const;
    void MoveFingerSideways(float dt, float towardX);
    void MoveFingerUpAndDown(float dt, const Sighting& seen);

    BeginnerHandDef def_;
    engine::Random random_;
    std::vector<Sighting> sightings_;  // oldest first, a reaction time and a little more
    double now_ = 0.0;
    engine::Vector2 finger_;
    bool following_ = false;  // a fall is being followed, with its own error
    float error_ = 0.0f;
    Flick flick_ = Flick::Ready;
};

}  // namespace app
