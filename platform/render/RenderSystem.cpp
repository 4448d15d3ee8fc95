#include "platform/render/RenderSystem.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RibbonRaster.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

SDL_Color ToSdl(Color c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

/// How the world maps to the screen this frame: SDL pixels with y down.
struct View {
    Vector2 eye;
    Rotation inverseTurn;
    float cameraAngle = 0.0f;
    float ppu = 1.0f;
    float centreX = 0.0f, centreY = 0.0f;  // the field's centre, where the eye looks
    float screenWidth = 0.0f, screenHeight = 0.0f;

    SDL_FPoint ToScreen(Vector2 world) const {
        const Vector2 local = inverseTurn.Rotate(world - eye);
        return SDL_FPoint{centreX + local.x * ppu, centreY - local.y * ppu};
    }
    /// Whether a circle of `radius` pixels round `p` touches the screen.
    bool Visible(SDL_FPoint p, float radius) const {
        return p.x + radius >= 0.0f && p.x - radius <= screenWidth && p.y + radius >= 0.0f &&
               p.y - radius <= screenHeight;
    }
};

struct DrawItem {
    int order;
    int kind;  // 0 sprite, 1 trail, 2 particles
    Component* component;
};

void DrawSprite(SDL_Renderer* renderer, SpriteCache& cache, const View& view, SpriteRenderer& sr) {
    const Transform& tr = sr.transform();
    const Vector2 scale = tr.lossyScale();
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    if (sx <= 0.0f || sy <= 0.0f) return;
    const SpriteAsset& sprite = *sr.sprite;
    const float w = (sprite.width + 2.0f * sprite.glow) * sx * view.ppu;
    const float h = (sprite.height + 2.0f * sprite.glow) * sy * view.ppu;
    const SDL_FPoint centre = view.ToScreen(tr.position().xy());
    if (!view.Visible(centre, 0.71f * std::max(w, h))) return;
    // At its own size (the usual case) the sprite is drawn for that exact pixel size and
    // copied 1:1, which the software renderer does far faster than a stretch.
    const bool ownSize = std::fabs(sx - 1.0f) < 1e-3f && std::fabs(sy - 1.0f) < 1e-3f;
    SDL_Texture* texture = ownSize ? cache.GetExact(renderer, sr.sprite, static_cast<int>(std::lround(w)),
                                                    static_cast<int>(std::lround(h)))
                                   : cache.Get(renderer, sr.sprite, view.ppu * std::max(sx, sy));
    if (!texture) return;
    const SDL_Color c = ToSdl(sr.color);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, sr.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_FRect dst{centre.x - 0.5f * w, centre.y - 0.5f * h, w, h};
    if (ownSize) {
        // Whole pixels, so the copy is 1:1.
        dst.w = std::round(w);
        dst.h = std::round(h);
        dst.x = std::round(centre.x - 0.5f * dst.w);
        dst.y = std::round(centre.y - 0.5f * dst.h);
    }
    int flip = SDL_FLIP_NONE;
    if (sr.flipX != (scale.x < 0.0f)) flip |= SDL_FLIP_HORIZONTAL;
    if (sr.flipY != (scale.y < 0.0f)) flip |= SDL_FLIP_VERTICAL;
    // SDL turns clockwise on a y-down screen; ours is counter-clockwise with y up.
    float angle = -(tr.rotation().angle() - view.cameraAngle);
    angle = std::remainder(angle, 360.0f);
    if (std::fabs(angle) < 0.25f && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);  // much cheaper in the software renderer
    else
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

/// Where trails can be filled directly: the pixels under SDL's software renderer.
struct DirectTarget {
    SDL_Surface* surface = nullptr;
    explicit operator bool() const { return surface != nullptr; }
};

/// One ribbon through SDL's geometry (the GPU renderers), textured with its cross-section.
void DrawRibbonGeometry(SDL_Renderer* renderer, SDL_Texture* profile, const std::vector<RibbonPoint>& points,
                        const std::vector<bool>* segmentOn) {
    static thread_local std::vector<SDL_Vertex> verts;
    static thread_local std::vector<int> indices;
    const size_t n = points.size();
    if (n < 2 || !profile) return;
    verts.clear();
    indices.clear();
    for (size_t i = 0; i < n; ++i) {
        const RibbonPoint& p = points[i];
        float nx = 0.0f, ny = 0.0f;
        RibbonRaster::EdgeOffset(points, i, nx, ny);
        const SDL_Color c = ToSdl(Color(p.r, p.g, p.b, p.a));
        verts.push_back(SDL_Vertex{SDL_FPoint{p.x + nx, p.y + ny}, c, SDL_FPoint{0.5f, 0.0f}});
        verts.push_back(SDL_Vertex{SDL_FPoint{p.x - nx, p.y - ny}, c, SDL_FPoint{0.5f, 1.0f}});
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        if (segmentOn && !(*segmentOn)[i]) continue;
        const int k = static_cast<int>(2 * i);
        indices.insert(indices.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
    }
    if (!indices.empty())
        SDL_RenderGeometry(renderer, profile, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
}

void DrawRibbon(SDL_Renderer* renderer, SpriteCache& cache, const DirectTarget& direct,
                const std::vector<RibbonPoint>& points, bool additive, const std::vector<bool>* segmentOn) {
    if (direct) {
        SDL_Surface* surface = direct.surface;
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        RibbonRaster raster(static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4);
        raster.Draw(points, additive, segmentOn);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return;
    }
    SDL_Texture* profile = cache.RibbonProfile(renderer);
    if (!profile) return;
    SDL_SetTextureBlendMode(profile, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    DrawRibbonGeometry(renderer, profile, points, segmentOn);
}

/// Drops the points of a path that lie on the line through their neighbours (within a
/// fraction of a pixel), with their ages. A ball flies straight between bounces, so its trail
/// is a few long segments instead of dozens of short ones; widths and colours run with the
/// age, which runs with the distance, so the dropped points change nothing one can see.
void Simplify(std::vector<SDL_FPoint>& path, std::vector<float>& ages) {
    constexpr float kTolerance = 0.6f;  // pixels
    constexpr float kLongest = 48.0f;   // pixels
    if (path.size() < 3) return;
    size_t kept = 0;
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        const SDL_FPoint a = path[kept], b = path[i], c = path[i + 1];
        const float dx = c.x - a.x, dy = c.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        const float off =
            len > 1e-3f ? std::fabs((b.x - a.x) * dy - (b.y - a.y) * dx) / len : std::hypot(b.x - a.x, b.y - a.y);
        // A point where the trail turns back on itself (a bounce) is kept even on the line.
        const bool between = (b.x - a.x) * dx + (b.y - a.y) * dy >= 0.0f && (c.x - b.x) * dx + (c.y - b.y) * dy >= 0.0f;
        // Segments stay short enough for the software fill's soft edges to follow the taper.
        const bool shortEnough = std::hypot(b.x - a.x, b.y - a.y) < kLongest;
        if (off <= kTolerance && between && shortEnough) continue;
        ++kept;
        path[kept] = b;
        ages[kept] = ages[i];
    }
    ++kept;
    path[kept] = path.back();
    ages[kept] = ages.back();
    path.resize(kept + 1);
    ages.resize(kept + 1);
}

void DrawTrail(SDL_Renderer* renderer, SpriteCache& cache, const DirectTarget& direct, const View& view,
               TrailRenderer& trail) {
    // Head first: the object itself, then the points from newest to oldest.
    static thread_local std::vector<SDL_FPoint> path;
    static thread_local std::vector<float> ages;
    static thread_local std::vector<RibbonPoint> ribbon;
    static thread_local std::vector<bool> dashes;
    path.clear();
    ages.clear();
    if (trail.emitting) {
        path.push_back(view.ToScreen(trail.transform().position().xy()));
        ages.push_back(0.0f);
    }
    for (auto it = trail.points.rbegin(); it != trail.points.rend(); ++it) {
        path.push_back(view.ToScreen(it->position));
        ages.push_back(it->age);
    }
    if (path.size() < 2 || trail.time <= 0.0f) return;

    const TrailMaterial* material = trail.material.get();
    const Color tint = material ? material->tint : Color::White();
    const int style = material ? material->style : TrailMaterial::Plain;
    if (style != TrailMaterial::Dashed) Simplify(path, ages);
    auto fill = [&](float widthScale, float alphaScale) {
        ribbon.clear();
        for (size_t i = 0; i < path.size(); ++i) {
            const float u = Mathf::Clamp01(ages[i] / trail.time);
            const Color c = Color::Lerp(trail.startColor, trail.endColor, u);
            RibbonPoint p;
            p.x = path[i].x;
            p.y = path[i].y;
            p.halfWidth = 0.5f * widthScale * view.ppu * (trail.startWidth + (trail.endWidth - trail.startWidth) * u);
            p.r = Mathf::Clamp01(c.r * tint.r);
            p.g = Mathf::Clamp01(c.g * tint.g);
            p.b = Mathf::Clamp01(c.b * tint.b);
            p.a = Mathf::Clamp01(c.a * tint.a * alphaScale);
            ribbon.push_back(p);
        }
    };

    if (style == TrailMaterial::Glow) {
        // A wide faint halo of added light under the ribbon.
        fill(2.6f, 0.35f);
        DrawRibbon(renderer, cache, direct, ribbon, true, nullptr);
    }
    fill(1.0f, 1.0f);
    const std::vector<bool>* segments = nullptr;
    if (style == TrailMaterial::Dashed) {
        // Dashes a fixed world length apart, counted from the head.
        dashes.assign(path.size(), true);
        float run = 0.0f;
        const float dash = 0.18f * view.ppu;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            dashes[i] = static_cast<int>(run / dash) % 2 == 0;
            run += std::hypot(path[i + 1].x - path[i].x, path[i + 1].y - path[i].y);
        }
        segments = &dashes;
    }
    DrawRibbon(renderer, cache, direct, ribbon, false, segments);

    if (style == TrailMaterial::Sparkle) {
        // Bright specks along the ribbon, placed by point so they don't flicker.
        SDL_Texture* dot = cache.SoftDot(renderer);
        if (!dot) return;
        SDL_SetTextureBlendMode(dot, SDL_BLENDMODE_ADD);
        SDL_SetTextureColorMod(dot, 255, 255, 255);
        for (size_t i = 1; i < trail.points.size(); i += 3) {
            const TrailRenderer::Point& point = trail.points[trail.points.size() - 1 - i];
            const float u = Mathf::Clamp01(point.age / trail.time);
            const float half = 0.5f * view.ppu * (trail.startWidth + (trail.endWidth - trail.startWidth) * u);
            const uint32_t hash = static_cast<uint32_t>(i) * 2654435761u;
            const float side = (static_cast<float>(hash % 1000) / 500.0f - 1.0f) * half;
            const float size = half * 1.2f + 2.0f;
            const SDL_FPoint at = view.ToScreen(point.position);
            SDL_SetTextureAlphaMod(dot, ToByte(Color::Lerp(trail.startColor, trail.endColor, u).a));
            const SDL_FRect dst{at.x - size * 0.5f, at.y + side - size * 0.5f, size, size};
            SDL_RenderCopyF(renderer, dot, nullptr, &dst);
        }
    }
}

void DrawParticles(SDL_Renderer* renderer, SpriteCache& cache, const View& view, ParticleSystem& ps) {
    SDL_Texture* texture =
        ps.sprite ? cache.Get(renderer, ps.sprite, view.ppu * std::max(0.05f, ps.startSize)) : cache.SoftDot(renderer);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, ps.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    for (const ParticleSystem::Particle& p : ps.particles()) {
        const float size = ps.SizeOf(p) * view.ppu;
        if (size <= 0.2f) continue;
        const SDL_FPoint c = view.ToScreen(p.position);
        if (!view.Visible(c, size)) continue;
        const SDL_Color col = ToSdl(ps.ColorOf(p));
        if (col.a == 0) continue;
        SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(texture, col.a);
        const SDL_FRect dst{c.x - 0.5f * size, c.y - 0.5f * size, size, size};
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    }
}

bool Live(const Component* c) { return c && c->gameObject().activeInHierarchy(); }

/// Calls `fn` for each component of `list` on an active object, in order of creation.
template <class T, class Fn>
void ForEachLive(const CreationList<Component>& list, Fn&& fn) {
    for (size_t i = 0, n = list.slots(); i < n; ++i)
        if (Component* c = list[i]; Live(c)) fn(*static_cast<T*>(c));
}

/// Where a window of `width` × `height` sits centred in `area` (kept inside it when larger).
SDL_Point CentredIn(const SDL_Rect& area, int width, int height) {
    return SDL_Point{area.x + std::max(0, (area.w - width) / 2), area.y + std::max(0, (area.h - height) / 2)};
}

}  // namespace

// ---- making and ending ----

RenderSystem::RenderSystem(Engine& engine)
    : engine_(engine),
      sprites_(std::make_unique<SpriteCache>()),
      effectsRandom_(engine.config().seed * 6364136223846793005ull + 1442695040888963407ull),
      screenWidth_(std::max(1, engine.config().windowWidth)),
      screenHeight_(std::max(1, engine.config().windowHeight)) {
    if (!engine_.headless()) OpenWindow();
}

RenderSystem::~RenderSystem() {
    sprites_->Clear();
    // The UI system has gone already and took its own textures with it.
    if (offscreenRenderer_) SDL_DestroyRenderer(offscreenRenderer_);
    if (offscreenSurface_) SDL_FreeSurface(offscreenSurface_);
    offscreenRenderer_ = nullptr;
    offscreenSurface_ = nullptr;
    if (windowRenderer_) SDL_DestroyRenderer(windowRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last one out lets SDL release what it holds for the whole process (its D-Bus
        // connection among them).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

void RenderSystem::OpenWindow() {
    const EngineConfig& config = engine_.config();
    // The mouse is finger 0 by our own rule; SDL must not make touches out of it, and the
    // mouse events SDL makes out of touches are skipped by the input.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("no display (") + SDL_GetError() + "): running without a window");
        return;
    }
    videoStarted_ = true;
    // Unless told its size, the window opens as the largest field-shaped size that the display
    // shows whole, centred on the display's usable area.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        if (!config.windowSizeGiven) {
            const WindowSize size = ScreenFit::WindowSizeFor(usable.w, usable.h);
            screenWidth_ = size.width;
            screenHeight_ = size.height;
        }
        const SDL_Point at = CentredIn(usable, screenWidth_, screenHeight_);
        x = at.x;
        y = at.y;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Rect display;
    if (config.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made as large as the display too, so it covers it even where no window manager
        // carries out the full-screen request.
        if (SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0) {
            x = display.x;
            y = display.y;
            screenWidth_ = display.w;
            screenHeight_ = display.h;
        }
    }
    window_ = SDL_CreateWindow(config.windowTitle.c_str(), x, y, screenWidth_, screenHeight_, flags);
    if (!window_) {
        Log::Error(std::string("cannot open the window (") + SDL_GetError() + "): running without one");
        return;
    }
    fullscreen_ = config.fullscreen;
    const Uint32 vsyncFlag = config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!config.softwareRenderer)
        windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (!windowRenderer_) windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
    if (!windowRenderer_) windowRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!windowRenderer_) {
        Log::Error(std::string("cannot draw into the window (") + SDL_GetError() + ")");
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(windowRenderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    RefreshScreenSize();
    lastPresent_ = SDL_GetPerformanceCounter();
}

void RenderSystem::RefreshScreenSize() {
    if (!window_) return;
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (windowRenderer_ && SDL_GetRendererOutputSize(windowRenderer_, &w, &h) == 0 && w > 0 && h > 0) {
        screenWidth_ = w;
        screenHeight_ = h;
    } else if (ww > 0 && wh > 0) {
        screenWidth_ = ww;
        screenHeight_ = wh;
    }
    pixelDensity_ = ww > 0 ? static_cast<float>(screenWidth_) / static_cast<float>(ww) : 1.0f;
}

void RenderSystem::SetScreenSize(int width, int height) {
    if (window_) return;
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// ---- camera ----

Camera* RenderSystem::mainCamera() const {
    if (Camera* c = mainCamera_.get()) return c;
    for (const Ref<Camera>& c : cameras_)
        if (c) return c.get();
    return nullptr;
}

void RenderSystem::RegisterCamera(Camera& camera) {
    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(), [](const Ref<Camera>& c) { return !c; }),
                   cameras_.end());
    cameras_.emplace_back(&camera);
    if (!mainCamera_) mainCamera_ = &camera;
}

void RenderSystem::UnregisterCamera(Camera& camera) {
    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(),
                                  [&](const Ref<Camera>& c) { return !c || c.get() == &camera; }),
                   cameras_.end());
    if (mainCamera_.get() == &camera) mainCamera_ = cameras_.empty() ? Ref<Camera>() : cameras_.front();
}

// ---- window ----

void RenderSystem::ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (fullscreen_) {
        // The window takes the display's whole area before it asks to be full screen, so that it
        // covers the display even where no window manager carries the request out.
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        // Back to the window it was, or (opened full screen) one that the display shows whole.
        SDL_Rect usable;
        if (windowedWidth_ <= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0) {
            const WindowSize size = ScreenFit::WindowSizeFor(usable.w, usable.h);
            windowedWidth_ = size.width;
            windowedHeight_ = size.height;
            const SDL_Point at = CentredIn(usable, size.width, size.height);
            windowedX_ = at.x;
            windowedY_ = at.y;
        }
        if (windowedWidth_ > 0) {
            SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
            SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        }
    }
    RefreshScreenSize();
}

void RenderSystem::OnWindowEvent(uint8_t windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            RefreshScreenSize();
            break;
        default:
            break;
    }
}

std::string RenderSystem::rendererName() const {
    SDL_Renderer* r = windowRenderer_ ? windowRenderer_ : offscreenRenderer_;
    SDL_RendererInfo info;
    if (!r || SDL_GetRendererInfo(r, &info) != 0) return "";
    return info.name ? info.name : "";
}

// ---- offscreen target ----

bool RenderSystem::EnsureOffscreen() {
    if (offscreenSurface_ && offscreenSurface_->w == screenWidth_ && offscreenSurface_->h == screenHeight_) return true;
    DestroyOffscreen();
    offscreenSurface_ = SDL_CreateRGBSurfaceWithFormat(0, screenWidth_, screenHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!offscreenSurface_) return false;
    offscreenRenderer_ = SDL_CreateSoftwareRenderer(offscreenSurface_);
    if (!offscreenRenderer_) {
        SDL_FreeSurface(offscreenSurface_);
        offscreenSurface_ = nullptr;
        return false;
    }
    return true;
}

void RenderSystem::DestroyOffscreen() {
    if (offscreenRenderer_) {
        sprites_->Forget(offscreenRenderer_);
        engine_.ui().ForgetRenderer(offscreenRenderer_);
        SDL_DestroyRenderer(offscreenRenderer_);
    }
    if (offscreenSurface_) SDL_FreeSurface(offscreenSurface_);
    offscreenRenderer_ = nullptr;
    offscreenSurface_ = nullptr;
}

SDL_Renderer* RenderSystem::renderer() {
    if (windowRenderer_) return windowRenderer_;
    return EnsureOffscreen() ? offscreenRenderer_ : nullptr;
}

// ---- the frame ----

template <class T>
void RenderSystem::Join(CreationList<T>& list, T& item) {
    item.listed_ = true;
    list.Add(item.creationOrder(), &item);
}

template <class T>
void RenderSystem::Leave(CreationList<T>& list, T& item) {
    item.listed_ = false;
    list.Remove(item.creationOrder());
}

void RenderSystem::Wake(ParticleSystem& system) {
    if (!effectsSkipped_) Join(busyParticles_, system);
}
void RenderSystem::Forget(ParticleSystem& system) { Leave(busyParticles_, system); }
void RenderSystem::Wake(Animator& animator) { Join(busyAnimators_, animator); }
void RenderSystem::Forget(Animator& animator) { Leave(busyAnimators_, animator); }
void RenderSystem::Wake(TrailRenderer& trail) { Join(liveTrails_, trail); }
void RenderSystem::Forget(TrailRenderer& trail) { Leave(liveTrails_, trail); }

void RenderSystem::TakeSceneLists() {
    // The scene keeps these lists as components come and go; nothing here adds or removes any.
    if (spriteRenderers_) return;
    Scene& scene = engine_.scene();
    spriteRenderers_ = &scene.ComponentsOfType(typeid(SpriteRenderer));
    particleSystems_ = &scene.ComponentsOfType(typeid(ParticleSystem));
}

void RenderSystem::Advance(float deltaTime, float unscaledDeltaTime) {
    // Only those on active objects move.
    for (size_t i = 0, n = busyAnimators_.slots(); i < n; ++i) {
        Animator* a = busyAnimators_[i];
        if (!a) continue;
        // One played while it was off waits for it to come back.
        if (!a->isActiveAndEnabled()) {
            Forget(*a);
            continue;
        }
        a->Advance(deltaTime, unscaledDeltaTime);
        if (!a->IsPlaying()) Forget(*a);
    }
    busyAnimators_.Squeeze();
    liveTrails_.Squeeze();  // trails come and go in a run that skips them too
    if (effectsSkipped_) return;
    // An idle system's advance would change nothing; it leaves the list until it is woken.
    for (size_t i = 0, n = busyParticles_.slots(); i < n; ++i) {
        ParticleSystem* p = busyParticles_[i];
        if (!Live(p) || !p->enabled()) continue;
        p->Advance(deltaTime, unscaledDeltaTime, effectsRandom_, particleShare);
        if (!p->IsPlaying()) Forget(*p);
    }
    busyParticles_.Squeeze();
    // Only trails that are on, on active objects, are listed: they move in order of creation.
    // Each advance is a few dozen cycles of work on memory that is rarely at hand, so the
    // trails some way ahead are asked for first.
    constexpr size_t kAhead = 8;  // trails between asking for what a trail reads and its advance
    for (size_t i = 0, n = liveTrails_.slots(); i < n; ++i) {
        if (i + 2 * kAhead < n)
            if (const TrailRenderer* far = liveTrails_[i + 2 * kAhead]) far->PrefetchSelf();
        if (i + kAhead < n)
            if (const TrailRenderer* near = liveTrails_[i + kAhead]) near->PrefetchPoints();
        if (TrailRenderer* t = liveTrails_[i]) t->Advance(deltaTime);
    }
}

void RenderSystem::Draw() {
    if (!windowRenderer_) return;
    DrawFrame();
    SDL_RenderPresent(windowRenderer_);
    PaceFrame();
}

void RenderSystem::DrawFrame() {
    SDL_Renderer* r = renderer();
    if (!r) return;
    DrawWorld(r);
    DrawSideBars(r);
    engine_.ui().Draw(r);
}

void RenderSystem::DrawWorld(SDL_Renderer* renderer) {
    Camera* camera = mainCamera();
    const Color bg = camera ? camera->backgroundColor : Color{0.04f, 0.05f, 0.09f, 1.0f};
    const SDL_Color c = ToSdl(bg);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer);
    lastDrawCount_ = 0;
    if (!camera || !camera->isActiveAndEnabled() || camera->orthographicSize <= 0.0f) return;

    View view;
    const Vector3 eye = camera->drawAtRest ? camera->restPosition : camera->transform().position();
    const Rotation turn = camera->drawAtRest ? camera->restRotation : camera->transform().rotation();
    view.eye = eye.xy();
    view.inverseTurn = turn.Inverse();
    view.cameraAngle = turn.angle();
    const ScreenRect field = fieldRect();
    view.screenWidth = static_cast<float>(screenWidth_);
    view.screenHeight = static_cast<float>(screenHeight_);
    view.centreX = field.centreX();
    view.centreY = view.screenHeight - field.centreY();
    view.ppu = 0.5f * field.height / camera->orthographicSize;

    // Everything in one list by sorting order; ties keep the order of creation.
    TakeSceneLists();
    static thread_local std::vector<DrawItem> items;
    items.clear();
    ForEachLive<SpriteRenderer>(*spriteRenderers_, [&](SpriteRenderer& s) {
        if (s.enabled() && s.sprite && s.color.a > 0.0f) items.push_back(DrawItem{s.sortingOrder, 0, &s});
    });
    for (size_t i = 0, n = liveTrails_.slots(); i < n; ++i)
        if (TrailRenderer* t = liveTrails_[i]; t && !t->points.empty())
            items.push_back(DrawItem{t->sortingOrder, 1, t});
    ForEachLive<ParticleSystem>(*particleSystems_, [&](ParticleSystem& p) {
        if (p.enabled() && !p.particles().empty()) items.push_back(DrawItem{p.sortingOrder, 2, &p});
    });
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });

    // Under the software renderer trails are filled straight into its pixels, once what was
    // queued before them has been drawn.
    DirectTarget direct;
    direct.surface = SoftwareSurface(renderer);
    int previousKind = -1;
    for (const DrawItem& item : items) {
        switch (item.kind) {
            case 0:
                DrawSprite(renderer, *sprites_, view, *static_cast<SpriteRenderer*>(item.component));
                break;
            case 1:
                if (direct && previousKind != 1) SDL_RenderFlush(renderer);
                DrawTrail(renderer, *sprites_, direct, view, *static_cast<TrailRenderer*>(item.component));
                break;
            default:
                DrawParticles(renderer, *sprites_, view, *static_cast<ParticleSystem*>(item.component));
                break;
        }
        previousKind = item.kind;
    }
    lastDrawCount_ = static_cast<int>(items.size());
    PrepareNextSprite(renderer, view.ppu);
}

void RenderSystem::PrepareSprites(std::vector<Sprite> sprites) {
    toPrepare_ = std::move(sprites);
    nextToPrepare_ = 0;
}

void RenderSystem::PrepareNextSprite(SDL_Renderer* renderer, float pixelsPerUnit) {
    if (toPrepare_.empty()) return;
    if (pixelsPerUnit != preparedPixelsPerUnit_) {
        preparedPixelsPerUnit_ = pixelsPerUnit;
        nextToPrepare_ = 0;
    }
    if (nextToPrepare_ >= toPrepare_.size()) return;
    const Sprite& sprite = toPrepare_[nextToPrepare_++];
    if (!sprite) return;
    // The size DrawSprite asks for at the sprite's own scale.
    const float w = (sprite->width + 2.0f * sprite->glow) * pixelsPerUnit;
    const float h = (sprite->height + 2.0f * sprite->glow) * pixelsPerUnit;
    sprites_->GetExact(renderer, sprite, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
}

void RenderSystem::DrawSideBars(SDL_Renderer* renderer) {
    if (!ScreenFit::HasSideBars(screenWidth_, screenHeight_)) return;
    const Camera* camera = mainCamera();
    const Camera look;  // the defaults, without a camera
    const Color fill = camera ? camera->sideBarColor : look.sideBarColor;
    const Color edge = camera ? camera->sideBarEdgeColor : look.sideBarEdgeColor;
    const ScreenRect field = fieldRect();
    const float h = static_cast<float>(screenHeight_);
    const float left = std::floor(field.x);
    const float right = std::ceil(field.x + field.width);

    // The bars cover whatever of the world lies beside the field.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    const SDL_Color f = ToSdl(fill);
    SDL_SetRenderDrawColor(renderer, f.r, f.g, f.b, 255);
    const SDL_FRect bars[2] = {{0.0f, 0.0f, left, h}, {right, 0.0f, static_cast<float>(screenWidth_) - right, h}};
    SDL_RenderFillRectsF(renderer, bars, 2);

    // A soft glow falls off the field's edge into each bar, with a fine bright line on the edge.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const SDL_Color e = ToSdl(edge);
    const int glow = std::max(6, static_cast<int>(std::lround(h * 0.04f)));
    for (int i = 0; i < glow; ++i) {
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(glow);
        const float alpha = (i == 0 ? 1.0f : 0.4f * fade * fade * fade) * edge.a;
        SDL_SetRenderDrawColor(renderer, e.r, e.g, e.b, ToByte(alpha));
        const float k = static_cast<float>(i);
        const SDL_FRect columns[2] = {{left - 1.0f - k, 0.0f, 1.0f, h}, {right + k, 0.0f, 1.0f, h}};
        SDL_RenderFillRectsF(renderer, columns, 2);
    }
}

SDL_Surface* RenderSystem::SoftwareSurface(SDL_Renderer* renderer) const {
    SDL_Surface* surface = nullptr;
    if (renderer == offscreenRenderer_) {
        surface = offscreenSurface_;
    } else if (renderer == windowRenderer_ && window_) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string(info.name) == "software")
            surface = SDL_GetWindowSurface(window_);
    }
    if (!surface || !surface->format) return nullptr;
    const Uint32 format = surface->format->format;
    // The direct fill writes 0xAARRGGBB words; any other layout goes through SDL.
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return nullptr;
    return surface;
}

void RenderSystem::PaceFrame() {
    const int target = engine_.time.targetFrameRate;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    if (vsync_ || target <= 0) {
        lastPresent_ = SDL_GetPerformanceCounter();
        return;
    }
    // Without vsync the frame sleeps out the rest of its share of a second, in one sleep that
    // ends a moment before the deadline: the system wakes a sleeper late rather than early,
    // and the margin takes that up. The next deadline counts from this one, not from the
    // wake-up, so the rate holds exactly over time.
    const Uint64 period = frequency / static_cast<Uint64>(target);
    const Uint64 due = lastPresent_ + period;
    Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 margin = frequency / 5000;  // 0.2 ms
    if (now + margin < due) {
        const double seconds = static_cast<double>(due - now - margin) / static_cast<double>(frequency);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        now = SDL_GetPerformanceCounter();
    }
    // A frame that ran late starts the count afresh instead of rushing to catch up.
    lastPresent_ = (now > due + period) ? now : due;
}

// ---- screenshots ----

bool RenderSystem::SaveScreenshot(const std::string& path) {
    SDL_Renderer* r = renderer();
    if (!r) {
        Log::Error("screenshot: nothing to draw into (" + std::string(SDL_GetError()) + ")");
        return false;
    }
    DrawFrame();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error("screenshot: the screen has no size");
        return false;
    }
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    std::vector<unsigned char> pixels(static_cast<size_t>(stride) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), stride) != 0) {
        Log::Error(std::string("screenshot: cannot read the frame (") + SDL_GetError() + ")");
        return false;
    }
    // The frame is opaque, whatever the target kept in its alpha.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, w, h, stride);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        Log::Error("screenshot: cannot write " + path + " (" + cairo_status_to_string(status) + ")");
        return false;
    }
    return true;
}

std::string RenderSystem::SaveScreenshotToDataDir() {
    namespace fs = std::filesystem;
    const std::string& configured = engine_.config().screenshotDir;
    const fs::path dir = configured.empty() ? fs::path(".") : fs::path(configured);
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path path = dir / (std::string("puckbreak-") + stamp + ".png");
    for (int n = 2; fs::exists(path, ec) && n < 100; ++n)
        path = dir / (std::string("puckbreak-") + stamp + "-" + std::to_string(n) + ".png");
    if (!SaveScreenshot(path.string())) return "";
    Log::Info("screenshot: " + path.string());
    return path.string();
}

}  // namespace engine
