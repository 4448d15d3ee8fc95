#pragma once
/// The clock of one engine. Game code reads it through `Behaviour::time()`.

#include <cstdint>

namespace engine {

class Time {
public:
    /// Multiplier from real time to game time; 0 pauses, 1 is normal speed.
    float timeScale = 1.0f;
    /// Length of one physics step, in game seconds. Slow motion changes it.
    float fixedDeltaTime = 0.02f;
    /// Longest real frame time counted; a longer hitch is cut to this.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Frames per second asked of the window when vsync is off; 0 or less means no limit.
    int targetFrameRate = 60;

    /// Game seconds of the current frame (`unscaledDeltaTime` × `timeScale`); inside the fixed
    /// steps, the length of one physics step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
    /// Real seconds of the current frame, capped at `maximumDeltaTime`.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Game seconds since the engine started.
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    /// Real seconds since the engine started (sum of the capped frame times).
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    /// Frames completed so far.
    uint64_t frameCount() const { return frameCount_; }
    /// True while the fixed steps of a frame run: `deltaTime()` then reads `fixedDeltaTime`.
    bool inFixedStep() const { return inFixedStep_; }

    // Driven by the engine's frame loop.
    void BeginFrame(float realSeconds);
    void EndFrame() { ++frameCount_; }
    void SetInFixedStep(bool on) { inFixedStep_ = on; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
