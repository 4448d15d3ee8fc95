#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound synthesised by code: mono float samples (-1..1) made on first use and kept. Headless
/// and silent runs never make them; `length` alone tells how long the clip plays.
struct AudioClipAsset {
    std::string name;
    float length = 0.0f;  // seconds
    int sampleRate = 44100;
    std::function<std::vector<float>(int sampleRate)> synthesise;
};
using AudioClip = std::shared_ptr<const AudioClipAsset>;

}  // namespace engine
