#include "platform/core/Random.h"

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    state_[0] = SplitMix(x);
    state_[1] = SplitMix(x);
    if (state_[0] == 0 && state_[1] == 0) state_[1] = 1;
}

// xorshift128+: fast, and the same sequence on every machine for a given seed.
uint32_t Random::NextU32() {
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

float Random::Range(float a, float b) {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    const float t = static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
    return a + (b - a) * t;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

}  // namespace engine
