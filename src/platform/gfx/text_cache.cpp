/*
 * Turns strings into textures in two cached steps: a font is opened once per name and size, then a
 * whole block of lines is composed on a surface and uploaded. Drawing and headless sizing share
 * font(), and texture() takes its block size from measure(). Each use stamps an entry with the
 * frame counter that endFrame() advances, so ages count calls to endFrame().
 */
#include "platform/gfx/text_cache.hpp"

#include <algorithm>
#include <vector>

#include "platform/log.hpp"

namespace zb::gfx {

namespace {

// Blank lines are kept, a trailing one too: "a\n" gives "a" and "", so it measures two line skips
// high.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        lines.emplace_back(text.substr(start, nl == std::string_view::npos ? nl : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

int clampSize(int px) {
    return std::clamp(px, 1, TextCache::kMaxPixelSize);
}

}  // namespace

TextCache::TextCache(std::string fontDir) : dir_(std::move(fontDir)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log::error("Text rendering unavailable: {}", TTF_GetError());
}

TextCache::~TextCache() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    entries_.clear();
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

void TextCache::setRenderer(SDL_Renderer* renderer) {
    // A texture can only be drawn by the renderer that created it; the fonts do not depend on one
    // and stay open.
    if (renderer != renderer_) entries_.clear();
    renderer_ = renderer;
}

TTF_Font* TextCache::font(std::string_view name, int pixelSize) {
    if (!ttfReady_) return nullptr;
    std::string file(name.empty() ? "DejaVuSans" : name);
    auto key = std::make_pair(file, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    // Failures are kept by name alone, so a name that failed at one size is not tried at another.
    if (missingFonts_.count(file)) return nullptr;
    bool safe = file.find('/') == std::string::npos && file.find('\\') == std::string::npos &&
                file.find("..") == std::string::npos;
    // The 1 hands rw over to SDL_ttf, which closes it with the font, or at once if opening fails.
    SDL_RWops* rw = safe ? SDL_RWFromFile((dir_ + "/" + file + ".ttf").c_str(), "rb") : nullptr;
    FontPtr f(rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr);
    if (!f) {
        log::error("Font not found: {}", file);
        missingFonts_[file] = true;
        return nullptr;
    }
    return fonts_.emplace(key, std::move(f)).first->second.get();
}

Vec2 TextCache::measure(std::string_view fontName, int pixelSize, std::string_view text) {
    TTF_Font* f = font(fontName, clampSize(pixelSize));
    if (!f || text.empty()) return {0, 0};
    auto lines = splitLines(text);
    int widest = 0;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0)
            widest = std::max(widest, w);
    }
    return {float(widest), float(TTF_FontLineSkip(f) * int(lines.size()))};
}

SDL_Texture* TextCache::texture(std::string_view fontName, int pixelSize, std::string_view text,
                                TextAlignment alignment) {
    if (!renderer_ || text.empty()) return nullptr;
    pixelSize = clampSize(pixelSize);
    std::string key;
    key.reserve(fontName.size() + text.size() + 16);
    key.append(fontName).append("|").append(std::to_string(pixelSize)).append("|");
    key.push_back(char('0' + int(alignment)));
    key.append("|").append(text);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture.get();
    }
    TTF_Font* f = font(fontName, pixelSize);
    if (!f) return nullptr;
    Vec2 size = measure(fontName, pixelSize, text);
    // Text made only of newlines has height but no width, and gets no texture.
    if (size.x <= 0) return nullptr;

    // Lines are set one by one into a block exactly measure() big, so drawn and headless sizes
    // agree to the pixel.
    SurfacePtr block(
        SDL_CreateRGBSurfaceWithFormat(0, int(size.x), int(size.y), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!block) return nullptr;
    SDL_FillRect(block.get(), nullptr, 0);
    int y = 0, skip = TTF_FontLineSkip(f);
    for (const std::string& line : splitLines(text)) {
        if (!line.empty()) {
            SurfacePtr s(TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255}));
            if (s) {
                int x = alignment == TextAlignment::Left     ? 0
                        : alignment == TextAlignment::Center ? (int(size.x) - s->w) / 2
                                                             : int(size.x) - s->w;
                // Copies the glyphs' alpha unchanged. Blending onto the transparent block would
                // darken the edges: white at alpha 128 would be stored as mid grey, then fade
                // again when drawn.
                SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
                SDL_Rect dst{x, y, s->w, s->h};
                SDL_BlitSurface(s.get(), nullptr, block.get(), &dst);
            }
        }
        y += skip;
    }
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, block.get()));
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    SDL_Texture* raw = tex.get();
    // The cache keeps ownership; the returned pointer lasts only until the entry is dropped.
    entries_.emplace(std::move(key), Entry{std::move(tex), frame_});
    return raw;
}

void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    // Sweeping every 60 frames lets an idle entry live 181 to 240 frames: one last used at frame 0
    // is kept at 180 and dropped at 240.
    std::erase_if(entries_,
                  [&](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
}

}  // namespace zb::gfx
