#pragma once
/// One running engine: the scene, the clock, the random generator and the systems, stepped
/// frame by frame in the fixed order below. Headless engines step 1/60 s frames as fast as the
/// machine allows; windowed ones step real time. Both share every step, so a test sees what a
/// player sees.
///
/// Frame order:
///  1. input: events polled, touches updated (or scripted touches taken)
///  2. time: unscaled frame time capped at 1/3 s, scaled by the time scale
///  3. first-frame hooks of behaviours that have not started
///  4. fixed steps: for each whole `fixedDeltaTime` accumulated, `FixedUpdate` on all, one
///     physics step, then the contact and trigger reports of that step (none at time scale 0)
///  5. `Update` on all
///  6. scheduled calls and waiting routines that are due
///  7. animation states, particles, trails, audio fades, UI advance
///  8. deferred removals
///  9. draw (skipped headless)

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace engine {

class Physics2D;
class Input;
class RenderSystem;
class AudioSystem;
class UiSystem;
class AdService;
class Haptics;
class PreferenceStore;

struct EngineConfig {
    bool headless = true;
    uint64_t seed = 1;
    int windowWidth = 540;  // pixels, portrait by default
    int windowHeight = 960;
    /// Windowed: open at `windowWidth` × `windowHeight` as given; when false the window is the
    /// largest 9:16 size that fits the display's usable area. Headless always uses the size.
    bool windowSizeGiven = false;
    /// Windowed: open full screen (F11 toggles it).
    bool fullscreen = false;
    std::string windowTitle = "Puckbreak";
    /// Headless frame length, in seconds.
    float headlessFrameTime = 1.0f / 60.0f;
    /// Where F12 writes its screenshots (the app sets the data dir); empty: the working dir.
    std::string screenshotDir;
    /// Present in step with the display; without it frames are paced to the target frame rate.
    bool vsync = true;
    /// Use SDL's software renderer even when a GPU one is there.
    bool softwareRenderer = false;
    /// Fingers are the way to play here (a phone's or tablet's browser), not keys and a mouse.
    bool touchFirst = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }

    Time time;
    Random random;
    Scene& scene() { return *scene_; }
    Physics2D& physics() { return *physics_; }
    Input& input() { return *input_; }
    RenderSystem& render() { return *render_; }
    AudioSystem& audio() { return *audio_; }
    UiSystem& ui() { return *ui_; }
    AdService& ads() { return *ads_; }
    /// Vibration: a gamepad's rumble in a window, the phone's motor in a page, a recorder that
    /// only counts headless.
    Haptics& haptics() { return *haptics_; }

    /// The preference store the game keeps its record in. The app sets it (a file store, or a
    /// memory store when the data dir can't be used); tests leave the in-memory default.
    PreferenceStore& prefs() { return *prefs_; }
    void SetPrefs(std::unique_ptr<PreferenceStore> store);
    void SetAds(std::unique_ptr<AdService> ads);
    void SetHaptics(std::unique_ptr<Haptics> haptics);

    /// One frame of `realSeconds` (headless: pass the fixed frame time).
    void Step(float realSeconds);
    /// One frame of the headless frame time.
    void Step() { Step(config_.headlessFrameTime); }
    /// Steps frames of the headless frame time until `gameSeconds` of unscaled time passed.
    void RunFor(float seconds);

    /// Set by the window when the player closes it; the app loop ends then.
    bool quitRequested = false;
    /// Frame step 9 runs only while set: a replay watched faster than real time steps several
    /// frames for each one it shows.
    bool drawFrames = true;

private:
    EngineConfig config_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Haptics> haptics_;
    float fixedAccumulator_ = 0.0f;
};

}  // namespace engine
