#pragma once
/// The engine's one seeded generator. A fixed seed and a fixed frame time make a run repeat
/// exactly, so every random draw of the game goes through here.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);

    /// Uniform float in [a, b]: both ends can be drawn.
    float Range(float a, float b);
    /// Uniform integer in [a, b): the upper end is never drawn. Returns `a` when b <= a.
    int Range(int a, int b);
    /// Uniform float in [0, 1].
    float value() { return Range(0.0f, 1.0f); }

    uint32_t NextU32();

private:
    uint64_t state_[2] = {};
};

}  // namespace engine
