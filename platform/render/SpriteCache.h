#pragma once
/// Sprites rasterised with Cairo into SDL textures, one per sprite and pixel density step.
/// A sprite is drawn on first use at the density it is shown at (rounded up to a quarter
/// octave), so the same ball shown small in the field and large in the shop stays sharp in
/// both without redrawing every frame.

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SpriteCache {
public:
    SpriteCache() = default;
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;
    ~SpriteCache();

    /// The texture of `sprite` for `pixelsPerUnit` on `renderer`, glow margin included (its
    /// size in world units is the sprite's box plus twice the glow). Null if it can't be made.
    SDL_Texture* Get(SDL_Renderer* renderer, const Sprite& sprite, float pixelsPerUnit);
    /// The texture of `sprite` drawn at exactly `pixelsWide` × `pixelsHigh` (glow included), so
    /// the software renderer copies it without stretching. For sprites shown at their own size
    /// every frame; a few sizes per sprite are kept.
    SDL_Texture* GetExact(SDL_Renderer* renderer, const Sprite& sprite, int pixelsWide, int pixelsHigh);
    /// A soft round dot, white, for particles without a sprite.
    SDL_Texture* SoftDot(SDL_Renderer* renderer);
    /// The cross-section of a ribbon, white: opaque in the middle, soft at both edges (v 0..1).
    SDL_Texture* RibbonProfile(SDL_Renderer* renderer);
    /// Drops every texture (the renderer they belong to is going away).
    void Clear();
    /// Drops the textures made for `renderer`.
    void Forget(SDL_Renderer* renderer);

    /// Cairo drawing of `sprite` into an ARGB32 surface of `pixelsWide` × `pixelsHigh` pixels
    /// (glow margin included), straight (not premultiplied) alpha, for tests and the UI.
    static std::unique_ptr<uint32_t[]> Rasterise(const SpriteAsset& sprite, int pixelsWide, int pixelsHigh);

private:
    struct Key {
        SDL_Renderer* renderer;
        const SpriteAsset* sprite;
        int step;  // quarter octaves of pixels per unit, or -1 for an exact size
        int w, h;  // the exact size, for step -1
        bool operator<(const Key& o) const {
            return std::tie(renderer, sprite, step, w, h) < std::tie(o.renderer, o.sprite, o.step, o.w, o.h);
        }
    };
    struct Entry {
        std::weak_ptr<const SpriteAsset> sprite;  // a new sprite at a freed address is a new entry
        SDL_Texture* texture = nullptr;
    };
    SDL_Texture* Make(SDL_Renderer* renderer, const Sprite& sprite, const Key& key, int w, int h);
    std::map<Key, Entry> entries_;
    std::map<SDL_Renderer*, SDL_Texture*> dots_;
    std::map<SDL_Renderer*, SDL_Texture*> ribbons_;
};

}  // namespace engine
