#pragma once
/// A random stream that a scene object may be given of its own. The daily challenge gives one
/// to every block and group it lays, so what a block is and what it drops depend on the day
/// and its place in the stage, not on how many draws the play made before it. Without one the
/// object draws from the engine's generator, as every other game does.

#include <cstdint>

#include "platform/core/Random.h"

namespace game {

struct OwnDraws {
    bool given = false;
    engine::Random random;

    /// The stream to draw from: its own when given one, else `shared`.
    engine::Random& Or(engine::Random& shared) { return given ? random : shared; }
    void Give(uint64_t seed) {
        given = true;
        random.Seed(seed);
    }
};

}  // namespace game
