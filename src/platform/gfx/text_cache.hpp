// Text set in the shipped fonts: exact sizes (headless too) and a cache of rendered lines.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gfx/sdl_handles.hpp"
#include "platform/math.hpp"

namespace zb::gfx {

enum class TextAlignment { Left, Center, Right };

// Texts are rendered white and tinted when drawn, so a fading pop-up reuses one texture instead
// of rendering a new one for every alpha. Entries unused for a few seconds of frames are dropped,
// which keeps counters that change every frame from growing the cache.
class TextCache {
  public:
    // `fontDir` holds "<name>.ttf" files; an empty font name means DejaVuSans.
    explicit TextCache(std::string fontDir);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Pixel size of the text block: the widest line by the font's line skip times the line count.
    // A missing font is logged once and measures as zero.
    Vec2 measure(std::string_view font, int pixelSize, std::string_view text);

    void setRenderer(SDL_Renderer* renderer);
    // A white texture exactly measure() in size, or null (no renderer, missing font, empty text).
    SDL_Texture* texture(std::string_view font, int pixelSize, std::string_view text,
                         TextAlignment alignment);

    void endFrame();
    size_t cachedTextures() const { return entries_.size(); }
    void releaseTextures() { entries_.clear(); }

    static constexpr int kMaxPixelSize = 512;
    static constexpr long kKeepFrames = 180;

  private:
    TTF_Font* font(std::string_view name, int pixelSize);

    struct Entry {
        TexturePtr texture;
        long lastUsed = 0;
    };
    std::string dir_;
    bool ttfReady_ = false;
    SDL_Renderer* renderer_ = nullptr;
    long frame_ = 0;
    std::map<std::pair<std::string, int>, FontPtr> fonts_;
    std::map<std::string, bool> missingFonts_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace zb::gfx
