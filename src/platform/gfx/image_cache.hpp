// Images by resource path: their natural size (known headless) and textures rasterised per scale.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gfx/sdl_handles.hpp"
#include "platform/math.hpp"

namespace zb::gfx {

// A rasterised picture as the GPU holds it. Fully transparent rows and columns at the edges are
// cut off (a one-texel transparent rim is kept, so filtering at the edge looks as before): the
// texture covers only `part` of the picture, in fractions of its width and height from the
// top-left corner. An opaque texture has no transparent texel and can be drawn unblended.
struct ImageTexture {
    TexturePtr texture;
    SDL_FRect part{0, 0, 1, 1};
    bool opaque = false;
    // A band of texel rows [opaqueTop, opaqueBottom) that is opaque and whose filtered samples
    // read only opaque texels (one row inside the opaque run on each side): it can be drawn
    // unblended even where the picture as a whole cannot. Empty when there is none worth it.
    int opaqueTop = 0, opaqueBottom = 0;
    int rows = 0;
    // Where a wide, mostly transparent picture (trees and a fence over empty sky) has anything
    // to show: by blocks of kSpanRows texel rows, the columns with a visible texel within
    // kSpanMargin texels. Drawn unturned, it fills only these; the texels it skips are clear
    // of every filtered sample. Empty: the picture is drawn whole.
    struct Span {
        int row, column, width;  // the block's first row, the span's first column and width
    };
    static constexpr int kSpanRows = 32, kSpanMargin = 3;
    std::vector<Span> spans;

    SDL_Texture* get() const { return texture.get(); }
};

// One picture. Its natural size is the SVG's own width and height (or the PNG's pixels) and is
// the size in world units the picture covers at scale 1.
class Image {
  public:
    const std::string& path() const { return path_; }
    Vec2 size() const { return size_; }
    bool isVector() const { return vector_; }

  private:
    friend class ImageCache;
    std::string path_;
    std::string file_;
    Vec2 size_;
    bool vector_ = false;
    bool failed_ = false;                 // rasterising failed once: never tried again
    std::map<int, ImageTexture> levels_;  // SVG textures by scale level; PNG has level 0 only
};

// Looks pictures up under a resource root ("Images/Gui/JumpOn" finds Images/Gui/JumpOn.svg or
// .png). A missing or unreadable picture is logged once and then yields null: it draws nothing.
class ImageCache {
  public:
    explicit ImageCache(std::string resourceRoot);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Headless-safe: reads only the file's header to learn the size.
    std::shared_ptr<Image> get(std::string_view resourcePath);

    // Textures need a renderer; without one (headless) texture() returns null.
    void setRenderer(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const { return renderer_; }

    // A texture with about `pixelsPerUnit` texels per world unit. SVGs are rasterised once per
    // power-of-two level at or above the request (so a zooming camera does not re-rasterise
    // every frame); PNGs keep their own pixels. Null without a renderer or for a picture that
    // could not be rasterised; an entirely transparent picture has a texture of one texel.
    const ImageTexture* texture(Image& image, float pixelsPerUnit);

    // Drops every texture (for a lost renderer); sizes stay known.
    void releaseTextures();

    // Where rasterised SVGs are kept between runs (the user's cache folder by default); empty
    // keeps none.
    void setRasterCacheDir(std::string dir) { rasterDir_ = std::move(dir); }
    const std::string& rasterCacheDir() const { return rasterDir_; }

    static int levelFor(float pixelsPerUnit);  // exposed for tests
    static float scaleOfLevel(int level);

  private:
    std::string root_;
    std::string rasterDir_;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<Image>> images_;
    std::set<std::string> missing_;
};

}  // namespace zb::gfx
