#pragma once
/// The window and everything drawn into it: the main camera, the world's sprites, trails and
/// particles, then the UI on top. Headless there is no window and nothing is drawn each
/// frame, but the state advances the same (animations, particles, trails), the screen has the
/// configured size, and a screenshot draws one frame offscreen with the software renderer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CreationList.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/Sprite.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Camera;
class Component;
class Animator;
class Engine;
class ParticleSystem;
class SpriteCache;
class TrailRenderer;

class RenderSystem {
public:
    explicit RenderSystem(Engine& engine);
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    ~RenderSystem();

    // ---- camera and screen ----
    /// The camera the world is seen through (the first one registered that still exists), or
    /// null when the scene has none.
    Camera* mainCamera() const;
    /// Cameras register themselves when attached and leave when removed.
    void RegisterCamera(Camera& camera);
    void UnregisterCamera(Camera& camera);
    /// Screen size in pixels: the window's drawable size, or the configured size headless.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    /// Where the 9:16 field lies on the screen: the whole screen when it is 9:16 or narrower,
    /// else a centred column between side bars. Cameras and the UI canvas map into it.
    ScreenRect fieldRect() const { return ScreenFit::FieldRect(screenWidth_, screenHeight_); }
    /// Drawable pixels per window point: 2 on a high-density screen, 1 headless.
    float pixelDensity() const { return pixelDensity_; }
    /// Headless and offscreen only: the screen size cameras and screenshots see. A window
    /// keeps its own size.
    void SetScreenSize(int width, int height);

    // ---- the window ----
    bool hasWindow() const { return window_ != nullptr; }
    /// Whether presenting waits for the display's refresh; when not, Draw paces frames to
    /// the time's target frame rate.
    bool vsyncActive() const { return vsync_; }
    bool fullscreen() const { return fullscreen_; }
    void ToggleFullscreen();
    /// Called by the input's event poll for SDL window events (resizes, shown, ...).
    void OnWindowEvent(uint8_t windowEvent);
    /// Name of the SDL renderer in use ("software", "opengl", ...), or "" before there is one.
    std::string rendererName() const;

    // ---- screenshots ----
    /// Draws the current frame and writes it to `path` as a PNG of the screen's size. Works
    /// windowed and headless (offscreen). False, with one logged line, when it can't.
    bool SaveScreenshot(const std::string& path);
    /// F12: a screenshot named after the date and time in the engine's screenshot dir.
    /// Returns the path written, or "" when it failed.
    std::string SaveScreenshotToDataDir();

    // ---- the frame ----
    /// Particle systems with work to do (emitting, about to, or with particles out) say so;
    /// advancing passes over the idle ones without looking at them.
    void Wake(ParticleSystem& system);
    void Forget(ParticleSystem& system);
    /// Likewise animators that are on with a state playing: those off, or holding their
    /// last samples, are idle.
    void Wake(Animator& animator);
    void Forget(Animator& animator);
    /// Likewise trails that are switched on, on active objects: the others neither move nor
    /// show, and advancing and drawing pass over them.
    void Wake(TrailRenderer& trail);
    void Forget(TrailRenderer& trail);
    /// Frame step 7: animation states, particles, trails.
    void Advance(float deltaTime, float unscaledDeltaTime);
    /// For a run that never draws: particles and trails are left alone, as only drawing
    /// shows them (they take their own random numbers, so the game plays the same).
    /// Animation states still advance: they move objects the game looks at.
    void SkipEffects() { effectsSkipped_ = true; }
    /// Share of every particle emission that is emitted, from 0 to 1 (see ParticleSystem).
    float particleShare = 1.0f;
    bool effectsSkipped() const { return effectsSkipped_; }
    /// Frame step 9: draws the frame and presents it (does nothing without a window).
    void Draw();

    // ---- for the UI system, benchmarks and tests ----
    /// Draws world and UI into the current target without presenting. Makes an offscreen
    /// target first when there is no window.
    void DrawFrame();
    /// The renderer drawing goes to (the window's, or an offscreen one made on first use).
    SDL_Renderer* renderer();
    SpriteCache& sprites() { return *sprites_; }
    /// The generator particles draw from; kept apart from the game's own so that effects
    /// never change a seeded run.
    Random& effectsRandom() { return effectsRandom_; }
    /// Number of world items drawn by the last frame (sprites, trails, particle systems).
    int lastDrawCount() const { return lastDrawCount_; }
    /// Sprites made into textures ahead of their first show, one each drawn frame, at the size
    /// they take at their own scale in the current view (and again after the view's scale
    /// changes). Drawing a sprite the first time costs several milliseconds, a shielded block's
    /// tens on a slow phone: met mid-game, that is a dropped frame.
    void PrepareSprites(std::vector<Sprite> sprites);

private:
    void OpenWindow();
    bool EnsureOffscreen();
    void DestroyOffscreen();
    void RefreshScreenSize();
    void DrawWorld(SDL_Renderer* renderer);
    /// The bars either side of the field on screens wider than it.
    void DrawSideBars(SDL_Renderer* renderer);
    /// The pixels under `renderer` when it is SDL's software renderer, else null.
    SDL_Surface* SoftwareSurface(SDL_Renderer* renderer) const;
    void PaceFrame();
    /// The next sprite waiting to be prepared, at `pixelsPerUnit`.
    void PrepareNextSprite(SDL_Renderer* renderer, float pixelsPerUnit);

    Engine& engine_;
    std::unique_ptr<SpriteCache> sprites_;
    Ref<Camera> mainCamera_;
    std::vector<Ref<Camera>> cameras_;
    Random effectsRandom_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* windowRenderer_ = nullptr;
    SDL_Surface* offscreenSurface_ = nullptr;
    SDL_Renderer* offscreenRenderer_ = nullptr;
    int screenWidth_ = 540;
    int screenHeight_ = 960;
    float pixelDensity_ = 1.0f;
    bool vsync_ = false;
    bool fullscreen_ = false;
    int windowedX_ = 0, windowedY_ = 0;           // where the window was before full screen,
    int windowedWidth_ = 0, windowedHeight_ = 0;  // and its size (0: it opened full screen)
    bool videoStarted_ = false;
    uint64_t lastPresent_ = 0;  // performance counter at the last present
    /// Takes the scene's own lists of what advances and draws, once.
    void TakeSceneLists();
    /// Puts a component on (takes it off) one of the lists below, and says so on it.
    template <class T>
    static void Join(CreationList<T>& list, T& item);
    template <class T>
    static void Leave(CreationList<T>& list, T& item);
    // The scene's own lists of what advances and draws each frame, taken on the first frame.
    CreationList<Animator> busyAnimators_;        // by creation, as the scene lists them
    CreationList<ParticleSystem> busyParticles_;  // by creation, as the scene lists them
    CreationList<TrailRenderer> liveTrails_;      // by creation, as the scene lists them
    const CreationList<Component>* spriteRenderers_ = nullptr;
    const CreationList<Component>* particleSystems_ = nullptr;
    int lastDrawCount_ = 0;
    bool effectsSkipped_ = false;
    std::vector<Sprite> toPrepare_;
    size_t nextToPrepare_ = 0;
    float preparedPixelsPerUnit_ = 0.0f;  // the view's scale they were prepared for
};

}  // namespace engine
