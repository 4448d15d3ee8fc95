#pragma once
/// Fonts and the textures of texts and rounded boxes drawn by the UI. Texts are rendered once
/// per string, size and renderer and kept while they are shown; ones not shown for a while
/// are dropped.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT: SDL_ttf's own spelling

namespace engine {

class TextCache {
public:
    TextCache() = default;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    /// White text of `pixelSize` wrapped at `wrapWidth` pixels (0: one line), or an empty
    /// result when the font can't be had.
    Rendered Get(SDL_Renderer* renderer, const std::string& text, int pixelSize, bool bold, int wrapWidth, int align);
    /// A plain rounded box of the given size and radius in pixels, as a sprite to draw white.
    Sprite RoundedBox(int width, int height, int radius);
    /// Frame bookkeeping: texts unused for a few seconds are dropped.
    void EndFrame();
    void Forget(SDL_Renderer* renderer);
    void Clear();

private:
    TTF_Font* Font(int pixelSize, bool bold);

    using Key = std::tuple<SDL_Renderer*, std::string, int, bool, int, int>;
    struct Entry {
        Rendered rendered;
        uint64_t lastUsed = 0;
    };
    std::map<Key, Entry> texts_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<std::tuple<int, int, int>, Sprite> boxes_;
    uint64_t frame_ = 0;
    bool ttfStarted_ = false;
    bool ttfFailed_ = false;
};

}  // namespace engine
