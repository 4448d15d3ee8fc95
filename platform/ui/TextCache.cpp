/*
 * Renders UI texts with SDL_ttf into textures and keeps them by renderer, string and layout, so
 * that a text drawn every frame is rendered once. Get looks a text up, takes its font from Font on
 * a miss and stamps the entry with the current frame; EndFrame advances that count and drops
 * entries with old stamps. The cache owns the textures: callers draw them but don't destroy them,
 * and Forget must run before a renderer is destroyed.
 */
#include "platform/ui/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr uint64_t kKeepFrames = 240;
}  // namespace

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
    for (auto& [key, entry] : texts_)
        if (entry.rendered.texture) SDL_DestroyTexture(entry.rendered.texture);
    texts_.clear();
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    // Fonts have to be closed before TTF_Quit, which shuts down the library they belong to. With
    // the flag back at false, a later Font call can start it again.
    if (ttfStarted_) TTF_Quit();
    ttfStarted_ = false;
}

// SDL_DestroyRenderer frees a renderer's textures itself, so calling this afterwards would free
// them twice.
void TextCache::Forget(SDL_Renderer* renderer) {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (std::get<0>(it->first) == renderer) {
            if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // The sweep runs on each 60th frame, so an unused text goes 241 to 300 frames after its
        // last use. One last used at frame 60 is still kept at 300 (240 isn't more than 240) and
        // goes at 360.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    // After one failure each call ends here, so the error is logged once and not on every draw.
    if (ttfFailed_) return nullptr;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("no text: ") + TTF_GetError());
            ttfFailed_ = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(bold ? kBoldFont : kRegularFont, pixelSize);
    if (!font) {
        Log::Error(std::string("no font (fonts-dejavu-core): ") + TTF_GetError());
        ttfFailed_ = true;
    }
    fonts_[key] = font;
    return font;
}

TextCache::Rendered TextCache::Get(SDL_Renderer* renderer, const std::string& text, int pixelSize, bool bold,
                                   int wrapWidth, int align) {
    if (text.empty() || pixelSize <= 0) return {};
    const Key key{renderer, text, pixelSize, bold, wrapWidth, align};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.rendered;
    }
    Rendered r;
    if (TTF_Font* font = Font(pixelSize, bold)) {
        // The font is shared by texts of different alignment, so this is set before each
        // rendering. Values other than 0 and 2 mean centre.
        TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* surface = wrapWidth > 0
                                   ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                                    static_cast<Uint32>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface) {
            r.texture = SDL_CreateTextureFromSurface(renderer, surface);
            r.width = surface->w;
            r.height = surface->h;
            SDL_FreeSurface(surface);
            if (r.texture) {
                SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeLinear);
            }
        }
    }
    // An empty result is stored too, so a text that failed isn't rendered again on each draw.
    texts_[key] = Entry{r, frame_};
    return r;
}

Sprite TextCache::RoundedBox(int width, int height, int radius) {
    const auto key = std::make_tuple(width, height, radius);
    if (auto it = boxes_.find(key); it != boxes_.end()) return it->second;
    auto box = std::make_shared<SpriteAsset>();
    box->name = "ui rounded box";
    // One world unit per pixel: the UI asks for it at one pixel per unit.
    box->width = static_cast<float>(std::max(1, width));
    box->height = static_cast<float>(std::max(1, height));
    const double w = box->width, h = box->height;
    // A corner can't be larger than half the shorter side: a 100 × 40 box asked for radius 30 gets
    // 20 and ends in half circles.
    const double r = std::min<double>({static_cast<double>(radius), w / 2, h / 2});
    // The sizes are captured by value because the drawing runs later. Cairo joins the four quarter
    // arcs with straight lines, which form the sides.
    box->draw = [w, h, r](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
        cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
        cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
    };
    boxes_[key] = box;
    return box;
}

}  // namespace engine
