// The synthesised sounds the scene content asks for by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/scene/Assets.h"

namespace game {
namespace {

// The plain name "sfx/puck_hit" is listed as well as the five numbered ones, because the numbered
// names do not cover it. Music is left out and added by the test that needs it.
std::vector<std::string> EffectNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) names.push_back("sfx/puck_hit/" + std::to_string(i));
    for (const char* n :
         {"sfx/block_hit",     "sfx/block_break",  "sfx/shield_hit",    "sfx/barrier_break", "sfx/explosion",
          "sfx/pickup/split",  "sfx/pickup/phase", "sfx/pickup/slowmo", "sfx/pickup/gun",    "sfx/pickup/shift",
          "sfx/pickup/health", "sfx/cuboid",       "sfx/gun",           "sfx/ball_lost",     "sfx/last_ball_lost",
          "sfx/game_over",     "sfx/click",        "sfx/purchase",      "sfx/puck_hit",      "sfx/gun_fire",
          "sfx/launch",        "sfx/puck_destroy", "sfx/puck_respawn",  "sfx/health_break",  "sfx/barrier_break_low"})
        names.push_back(n);
    return names;
}

// Takes the largest distance from zero on either side, so a wave that only dips below zero is
// measured too. An empty sound gives 0 and fails the audibility check.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(Sounds, EverySoundIsAsLongAsItSaysAndAudibleWithinRange) {
    Assets assets;
    RegisterSounds(assets);
    std::vector<std::string> names = EffectNames();
    for (int i = 0; i < 3; ++i) names.push_back("music/" + std::to_string(i));
    for (const std::string& name : names) {
        ASSERT_TRUE(assets.HasClip(name)) << name;
        const engine::AudioClip clip = assets.clip(name);
        // Stops here when a clip has no generator, since the next line calls it.
        ASSERT_TRUE(clip->synthesise) << name;
        const std::vector<float> samples = clip->synthesise(clip->sampleRate);
        // Half a second at 44100 samples per second has to give 22050 samples. Rounding to the
        // nearest whole sample allows for lengths that do not divide evenly.
        EXPECT_EQ(static_cast<long>(samples.size()), std::lround(clip->length * static_cast<float>(clip->sampleRate)))
            << name;
        EXPECT_GT(Peak(samples), 0.05f) << name;
        EXPECT_LE(Peak(samples), 1.0f) << name;
    }
}

TEST(Sounds, MusicLayersAreLoopsOfOneLength) {
    Assets assets;
    RegisterSounds(assets);
    // Layer 0 sets the length the others are held to, since layers of different lengths would
    // drift apart as they repeat.
    const float length = assets.clip("music/0")->length;
    EXPECT_GT(length, 1.0f);
    for (int i = 0; i < 3; ++i) {
        const engine::AudioClip clip = assets.clip("music/" + std::to_string(i));
        EXPECT_FLOAT_EQ(clip->length, length);
        // The seam: the loop ends where it begins, with no jump to click at.
        const std::vector<float> s = clip->synthesise(clip->sampleRate);
        EXPECT_LT(std::fabs(s.back() - s.front()), 0.05f) << i;
    }
}

TEST(Sounds, PuckHitsRiseWithTheBoostMode) {
    Assets assets;
    RegisterSounds(assets);
    // Count zero crossings of each as a rough pitch.
    int previous = 0;
    // The order matters: each clip is compared with the one before it, and the first only has to
    // cross zero at least once.
    for (int i = 0; i < 5; ++i) {
        const engine::AudioClip clip = assets.clip("sfx/puck_hit/" + std::to_string(i));
        const std::vector<float> s = clip->synthesise(clip->sampleRate);
        int crossings = 0;
        // Only the first third is counted. The count is not divided by time, so it stands for
        // pitch only while the five clips last about equally long. A sample of exactly zero counts
        // as positive, so 0, 0.5, -0.5 holds one crossing.
        for (size_t k = 1; k < s.size() / 3; ++k)
            if ((s[k - 1] < 0.0f) != (s[k] < 0.0f)) ++crossings;
        EXPECT_GT(crossings, previous) << i;
        previous = crossings;
    }
}

}  // namespace
}  // namespace game
