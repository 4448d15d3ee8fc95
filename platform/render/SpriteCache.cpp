/*
 * Turns Cairo drawings into SDL textures and hands the same texture back on later requests. Get
 * and GetExact each build a key and pass it to Make, which looks it up and, on a miss, rasterises,
 * converts the alpha, uploads and stores the result. The dot and the ribbon profile skip that path
 * and sit in maps keyed by renderer alone. The cache owns its textures, so Forget or Clear has to
 * run while the renderer still exists, because SDL frees a renderer's textures along with it.
 */
#include "platform/render/SpriteCache.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Longest side of a sprite's texture. Make clamps each side by itself, so 4096 × 1024 becomes 2048
// × 1024.
constexpr int kMaxTexturePixels = 2048;

/// Cairo keeps premultiplied alpha; SDL's blending (the software renderer's included) wants
/// straight alpha.
void Unpremultiply(uint32_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t a = p >> 24;
        // Zero alpha would divide by zero, and at full alpha both forms are equal.
        if (a == 0 || a == 255) continue;
        // Adding a / 2 rounds to nearest: a channel of 64 under alpha 128 gives (16320 + 64) / 128
        // = 128. The cap keeps a channel larger than its alpha from spilling into its neighbour's
        // bits.
        auto channel = [&](int shift) { return std::min<uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a); };
        pixels[i] = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
}
}  // namespace

SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::Clear() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    entries_.clear();
    for (auto* textures : {&dots_, &ribbons_}) {
        for (auto& [renderer, texture] : *textures)
            if (texture) SDL_DestroyTexture(texture);
        textures->clear();
    }
}

void SpriteCache::Forget(SDL_Renderer* renderer) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.renderer == renderer) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // erase returns the next entry, so the loop advances by itself only when nothing was
            // removed.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto* textures : {&dots_, &ribbons_}) {
        if (auto it = textures->find(renderer); it != textures->end()) {
            if (it->second) SDL_DestroyTexture(it->second);
            textures->erase(it);
        }
    }
}

SDL_Texture* SpriteCache::RibbonProfile(SDL_Renderer* renderer) {
    if (auto it = ribbons_.find(renderer); it != ribbons_.end()) return it->second;
    constexpr int kAlong = 4, kAcross = 32;
    uint32_t pixels[kAlong * kAcross];
    for (int y = 0; y < kAcross; ++y) {
        // Full strength over the middle half, easing to nothing at the edges.
        const float d = std::fabs((static_cast<float>(y) + 0.5f) / kAcross * 2.0f - 1.0f);
        // d runs from 0 at the middle to 1 at the edges, so t stays 1 up to d = 0.5. Row 0 has d =
        // 0.96875 and t = 0.0625, which smooths to alpha 3; row 8 already reaches 255.
        const float t = std::clamp((1.0f - d) / 0.5f, 0.0f, 1.0f);
        const auto a = static_cast<uint32_t>(std::lround(255.0f * t * t * (3.0f - 2.0f * t)));
        // Clear texels stay white too, so linear filtering doesn't pull dark colour into the soft
        // edge.
        for (int x = 0; x < kAlong; ++x) pixels[y * kAlong + x] = (a << 24) | 0xFFFFFFu;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kAlong, kAcross);
    if (texture) {
        SDL_UpdateTexture(texture, nullptr, pixels, kAlong * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    // A null texture is stored as well, so a failed creation isn't retried until Forget or Clear.
    ribbons_[renderer] = texture;
    return texture;
}

std::unique_ptr<uint32_t[]> SpriteCache::Rasterise(const SpriteAsset& sprite, int pixelsWide, int pixelsHigh) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh);
    cairo_t* cr = cairo_create(surface);
    const double fullWidth = sprite.width + 2.0 * sprite.glow;
    const double fullHeight = sprite.height + 2.0 * sprite.glow;
    cairo_scale(cr, pixelsWide / std::max(1e-6, fullWidth), pixelsHigh / std::max(1e-6, fullHeight));
    // Moves the origin to the box's corner, inside the glow. With width 1, glow 0.25 and 150
    // pixels the scale is 100, and the box starts at pixel 25.
    cairo_translate(cr, sprite.glow, sprite.glow);
    if (sprite.draw) {
        sprite.draw(cr);
    } else {
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_rectangle(cr, 0, 0, sprite.width, sprite.height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);

    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    auto pixels = std::make_unique<uint32_t[]>(static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh));
    // Cairo's rows may be padded to its stride; copying row by row packs them, which the uploads
    // rely on when they pass width × 4 as the pitch.
    for (int y = 0; y < pixelsHigh; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride), pixelsWide,
                    pixels.get() + static_cast<ptrdiff_t>(y) * pixelsWide);
    cairo_surface_destroy(surface);
    Unpremultiply(pixels.get(), static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh));
    return pixels;
}

SDL_Texture* SpriteCache::Get(SDL_Renderer* renderer, const Sprite& sprite, float pixelsPerUnit) {
    // Written as a negated comparison so that NaN is turned away too.
    if (!renderer || !sprite || !(pixelsPerUnit > 0.0f)) return nullptr;
    // Density 100 gives 26.58, so step 27 and about 107.6 pixels per unit. The small subtraction
    // keeps an exact step, such as 64 at step 24, from being pushed up by float error.
    const int step = static_cast<int>(std::ceil(std::log2(pixelsPerUnit) * 4.0f - 1e-3f));
    // Densities below 1 can give step -1 as well, but the zero sizes here keep such keys apart
    // from GetExact's, whose sizes are positive.
    const Key key{renderer, sprite.get(), step, 0, 0};
    const float ppu = std::exp2(static_cast<float>(step) / 4.0f);
    const int w = static_cast<int>(std::ceil((sprite->width + 2.0f * sprite->glow) * ppu));
    const int h = static_cast<int>(std::ceil((sprite->height + 2.0f * sprite->glow) * ppu));
    return Make(renderer, sprite, key, w, h);
}

SDL_Texture* SpriteCache::GetExact(SDL_Renderer* renderer, const Sprite& sprite, int pixelsWide, int pixelsHigh) {
    if (!renderer || !sprite || pixelsWide <= 0 || pixelsHigh <= 0) return nullptr;
    return Make(renderer, sprite, Key{renderer, sprite.get(), -1, pixelsWide, pixelsHigh}, pixelsWide, pixelsHigh);
}

SDL_Texture* SpriteCache::Make(SDL_Renderer* renderer, const Sprite& sprite, const Key& key, int w, int h) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // The key holds only an address, which a new sprite may reuse; an expired weak pointer
        // shows that the texture belongs to a sprite already gone.
        if (!it->second.sprite.expired()) return it->second.texture;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
    w = std::clamp(w, 1, kMaxTexturePixels);
    h = std::clamp(h, 1, kMaxTexturePixels);
    const auto pixels = Rasterise(*sprite, w, h);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture) {
        SDL_UpdateTexture(texture, nullptr, pixels.get(), w * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    // Only a weak reference is kept, so the cache doesn't prolong the sprite's life.
    entries_[key] = Entry{sprite, texture};
    return texture;
}

SDL_Texture* SpriteCache::SoftDot(SDL_Renderer* renderer) {
    if (auto it = dots_.find(renderer); it != dots_.end()) return it->second;
    SpriteAsset dot;
    dot.name = "soft dot";
    // The asset keeps its default 1 × 1 box without glow, so the gradient's radius of 0.5 just
    // touches the sides. Beyond it Cairo extends the last stop, leaving the corners clear.
    dot.draw = [](cairo_t* cr) {
        cairo_pattern_t* g = cairo_pattern_create_radial(0.5, 0.5, 0.0, 0.5, 0.5, 0.5);
        cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    };
    constexpr int kSize = 32;
    const auto pixels = Rasterise(dot, kSize, kSize);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    if (texture) {
        SDL_UpdateTexture(texture, nullptr, pixels.get(), kSize * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    dots_[renderer] = texture;
    return texture;
}

}  // namespace engine
