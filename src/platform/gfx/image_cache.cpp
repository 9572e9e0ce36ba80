#include "platform/gfx/image_cache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/log.hpp"
#include "platform/resources.hpp"

namespace zb::gfx {

namespace {

constexpr int kMinLevel = -4;  // 1/16 texel per unit: tiny far-away art
constexpr int kMaxLevel = 2;   // 4 texels per unit: deep zoom-in
constexpr int kMaxTextureSide = 4096;

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Resource paths come from data files: refuse anything that could leave the resource root.
bool safePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        if (p.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string readAll(const std::string& file) {
    return resources::readFile(file).bytes.value_or(std::string());
}

bool fileExists(const std::string& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

// Width and height of the root <svg> element in user units, from width/height or viewBox.
bool svgSize(const std::string& text, Vec2& out) {
    size_t open = text.find("<svg");
    if (open == std::string::npos) return false;
    size_t close = text.find('>', open);
    std::string tag =
        text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    // name="value" or name='value', preceded by white space.
    auto attr = [&](std::string_view name, std::string& value) {
        for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
            if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
            size_t k = at + name.size();
            while (k < tag.size() && std::isspace(static_cast<unsigned char>(tag[k]))) ++k;
            if (k >= tag.size() || tag[k] != '=') continue;
            ++k;
            while (k < tag.size() && std::isspace(static_cast<unsigned char>(tag[k]))) ++k;
            if (k >= tag.size() || (tag[k] != '"' && tag[k] != '\'')) continue;
            size_t end = tag.find(tag[k], k + 1);
            if (end == std::string::npos) return false;
            value = tag.substr(k + 1, end - k - 1);
            return true;
        }
        return false;
    };
    auto number = [](const std::string& s, float& v) {
        char* end = nullptr;
        v = std::strtof(s.c_str(), &end);
        std::string_view unit(end);
        return end != s.c_str() && (unit.empty() || unit == "px") && v > 0;
    };
    std::string w, h, vb;
    float fw = 0, fh = 0;
    if (attr("width", w) && attr("height", h) && number(w, fw) && number(h, fh)) {
        out = {fw, fh};
        return true;
    }
    if (attr("viewBox", vb)) {
        float x, y, vw, vh;
        if (std::sscanf(vb.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &vw, &vh) == 4 &&
            vw > 0 && vh > 0) {
            out = {vw, vh};
            return true;
        }
    }
    return false;
}

bool pngSize(const std::string& bytes, Vec2& out) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), sig, 8) != 0) return false;
    auto be32 = [&](size_t at) {
        auto b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    };
    out = {float(be32(16)), float(be32(20))};
    return out.x > 0 && out.y > 0;
}

SurfacePtr loadSurface(const std::string& bytes, bool vector, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = vector && w > 0 ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return SurfacePtr(s);
}

// The texture of a rasterised surface, cut down to the box around its visible texels plus a
// transparent rim of one texel (so linear filtering at the cut edges blends towards
// transparency exactly as it did on the whole picture). Less area to fill is what a software
// rasteriser pays for: the background layers are wide bands with empty sky above them.
ImageTexture makeTexture(SDL_Renderer* renderer, SDL_Surface* loaded) {
    ImageTexture out;
    SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return out;
    const int w = argb->w, h = argb->h;
    if (SDL_MUSTLOCK(argb.get())) SDL_LockSurface(argb.get());
    const auto* pixels = static_cast<const Uint8*>(argb->pixels);
    auto row = [&](int y) {
        return reinterpret_cast<const Uint32*>(pixels + size_t(y) * argb->pitch);
    };
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const Uint32* r = row(y);
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            Uint32 a = r[x] >> 24;
            if (a != 255) opaque = false;
            if (a != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0)
        x0 = y0 = 0, x1 = y1 = 0;  // nothing visible: one (transparent) texel
    else {
        x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
        x1 = std::min(w - 1, x1 + 1), y1 = std::min(h - 1, y1 + 1);
    }
    const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
    out.texture.reset(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, cw, ch));
    if (out.texture &&
        SDL_UpdateTexture(out.texture.get(), nullptr, pixels + size_t(y0) * argb->pitch + x0 * 4,
                          argb->pitch) != 0)
        out.texture.reset();
    if (SDL_MUSTLOCK(argb.get())) SDL_UnlockSurface(argb.get());
    out.part = {float(x0) / float(w), float(y0) / float(h), float(cw) / float(w),
                float(ch) / float(h)};
    out.opaque = opaque;
    return out;
}

}  // namespace

ImageCache::ImageCache(std::string resourceRoot) : root_(std::move(resourceRoot)) {}
ImageCache::~ImageCache() = default;

void ImageCache::setRenderer(SDL_Renderer* renderer) {
    if (renderer != renderer_) releaseTextures();
    renderer_ = renderer;
}

void ImageCache::releaseTextures() {
    for (auto& [path, image] : images_) {
        image->levels_.clear();
        image->failed_ = false;
    }
}

std::shared_ptr<Image> ImageCache::get(std::string_view resourcePath) {
    std::string key(resourcePath);
    if (auto it = images_.find(key); it != images_.end()) return it->second;
    if (missing_.count(key)) return nullptr;

    std::vector<std::string> candidates;
    if (safePath(key)) {
        auto addStem = [&](const std::string& stem) {
            if (endsWith(stem, ".svg") || endsWith(stem, ".png")) {
                candidates.push_back(stem);
            } else {
                candidates.push_back(stem + ".svg");
                candidates.push_back(stem + ".png");
            }
        };
        addStem(key);
        // A bare sprite name ("IOn") lives with the other named sprites.
        if (key.find('/') == std::string::npos) addStem("Sprites/" + key);
    }
    for (const std::string& c : candidates) {
        std::string file = root_ + "/" + c;
        if (!fileExists(file)) continue;
        std::string bytes = readAll(file);
        auto image = std::make_shared<Image>();
        image->path_ = key;
        image->file_ = file;
        image->vector_ = endsWith(c, ".svg");
        bool known = image->vector_ ? svgSize(bytes, image->size_) : pngSize(bytes, image->size_);
        // Sizes in units we do not parse: let the loader say how big a bitmap is. A vector
        // picture would be rasterised at whatever size it claims, gigabytes for a bad file.
        if (!known && !image->vector_) {
            SurfacePtr s = loadSurface(bytes, image->vector_, 0, 0);
            if (s) image->size_ = {float(s->w), float(s->h)};
        }
        if (image->size_.x <= 0 || image->size_.y <= 0) {
            log::error("Image {} could not be read: {}", c, IMG_GetError());
            missing_.insert(key);
            return nullptr;
        }
        images_.emplace(key, image);
        return image;
    }
    log::error("Resource not found: {}", key);
    missing_.insert(key);
    return nullptr;
}

int ImageCache::levelFor(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) return kMinLevel;
    int level = int(std::ceil(std::log2(pixelsPerUnit) - 1e-4f));
    return std::clamp(level, kMinLevel, kMaxLevel);
}

float ImageCache::scaleOfLevel(int level) {
    return std::ldexp(1.0f, level);
}

const ImageTexture* ImageCache::texture(Image& image, float pixelsPerUnit) {
    if (!renderer_ || image.failed_) return nullptr;
    int level = 0;
    if (image.vector_) {
        level = levelFor(pixelsPerUnit);
        while (level > kMinLevel &&
               std::max(image.size_.x, image.size_.y) * scaleOfLevel(level) > kMaxTextureSide)
            --level;
    }
    if (auto it = image.levels_.find(level); it != image.levels_.end()) return &it->second;

    std::string bytes = readAll(image.file_);
    float scale = scaleOfLevel(level);
    // Even the smallest level of a picture this large would not fit a texture.
    if (std::max(image.size_.x, image.size_.y) * scale > kMaxTextureSide) {
        log::error("Image {} is too large to draw: {}x{}", image.path_, image.size_.x,
                   image.size_.y);
        image.failed_ = true;
        return nullptr;
    }
    int w = std::max(1, int(std::ceil(image.size_.x * scale)));
    int h = std::max(1, int(std::ceil(image.size_.y * scale)));
    SurfacePtr surface = loadSurface(bytes, image.vector_, w, h);
    ImageTexture tex;
    if (surface) tex = makeTexture(renderer_, surface.get());
    if (!tex.texture) {
        log::error("Image {} could not be rasterised: {}", image.path_, SDL_GetError());
        image.failed_ = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    return &image.levels_.emplace(level, std::move(tex)).first->second;
}

}  // namespace zb::gfx
