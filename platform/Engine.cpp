#include "platform/Engine.h"

#include <cmath>

#include "platform/ads/AdService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assert.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/UiSystem.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserVibration.h"
#endif

namespace engine {

Engine::Engine(EngineConfig config) : random(config.seed), config_(std::move(config)) {
    scene_ = std::make_unique<Scene>(*this, time);
    physics_ = std::make_unique<Physics2D>(*this);
    input_ = std::make_unique<Input>(*this);
    render_ = std::make_unique<RenderSystem>(*this);
    audio_ = std::make_unique<AudioSystem>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
    ads_ = std::make_unique<NoAdService>();
    prefs_ = std::make_unique<MemoryPreferenceStore>();
#ifdef __EMSCRIPTEN__
    haptics_ = std::make_unique<BrowserVibration>();
#else
    if (config_.headless)
        haptics_ = std::make_unique<RecordedHaptics>();
    else
        haptics_ = std::make_unique<PadRumble>(input_->gamepads());
#endif
}

Engine::~Engine() {
    // The scene goes first: its components still talk to the systems while they leave.
    scene_.reset();
}

void Engine::SetPrefs(std::unique_ptr<PreferenceStore> store) {
    if (store) prefs_ = std::move(store);
}

void Engine::SetAds(std::unique_ptr<AdService> ads) {
    if (ads) ads_ = std::move(ads);
}

void Engine::SetHaptics(std::unique_ptr<Haptics> haptics) {
    if (haptics) haptics_ = std::move(haptics);
}

void Engine::Step(float realSeconds) {
    // 1. Input.
    input_->BeginFrame();
    // 2. Time.
    time.BeginFrame(realSeconds);
    // 3. First-frame hooks.
    scene_->RunPendingStarts();
    // 4. Fixed steps. At time scale 0 nothing accumulates, so no step runs.
    if (time.timeScale > 0.0f && time.fixedDeltaTime > 0.0f) {
        fixedAccumulator_ += time.deltaTime();
        // Enough for the longest frame (1/3 s) at the normal step; more would only be a
        // spiral of catching up.
        int steps = 0;
        constexpr float kSlack = 1e-5f;  // frame and step lengths are not exact in float
        while (fixedAccumulator_ + kSlack >= time.fixedDeltaTime && steps < 32) {
            time.SetInFixedStep(true);
            scene_->RunPendingStarts();
            scene_->RunFixedUpdate();
            physics_->Step(time.fixedDeltaTime);
            physics_->DeliverReports();
            time.SetInFixedStep(false);
            fixedAccumulator_ -= time.fixedDeltaTime;
            ++steps;
        }
        if (fixedAccumulator_ < 0.0f) fixedAccumulator_ = 0.0f;
        if (steps == 32) fixedAccumulator_ = 0.0f;
    }
    // 5. Update.
    scene_->RunPendingStarts();
    ui_->ProcessInput();
    scene_->RunUpdate();
    // 6. Due scheduled calls and waiting routines.
    scene_->RunDue();
    // 7. Animation, particles, trails, audio, UI.
    render_->Advance(time.deltaTime(), time.unscaledDeltaTime());
    audio_->Advance(time.deltaTime());
    ui_->Advance(time.unscaledDeltaTime());
    // 8. Deferred removals.
    scene_->FlushRemovals();
    // The checking builds look over the whole engine once a frame, where nothing is midway.
    if constexpr (kEngineChecks) {
        scene_->Validate();
        physics_->Validate();
    }
    // 9. Draw.
    if (!config_.headless && drawFrames) render_->Draw();
    time.EndFrame();
}

void Engine::RunFor(float seconds) {
    const long frames = std::lround(seconds / config_.headlessFrameTime);
    for (long i = 0; i < frames && !quitRequested; ++i) Step();
}

}  // namespace engine
