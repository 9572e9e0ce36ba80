#include "platform/gfx/image_cache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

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

// A rasterised picture cut down to the box around its visible texels plus a transparent rim of
// one texel (so linear filtering at the cut edges blends towards transparency exactly as it did
// on the whole picture). Less area to fill is what a software rasteriser pays for: the
// background layers are wide bands with empty sky above them.
struct Raster {
    int w = 0, h = 0;                  // the whole picture at this level
    int x0 = 0, y0 = 0, cw = 0, ch = 0;  // the part kept
    bool opaque = false;
    int opaqueTop = 0, opaqueBottom = 0;  // as in ImageTexture
    std::vector<Uint32> pixels;  // ARGB8888, cw * ch
};

// The longest run of fully opaque rows, less a row at each end for filtering: a wide band of
// hills is opaque below its skyline. Worth drawing apart only when long.
void findOpaqueBand(Raster& r) {
    r.opaqueTop = r.opaqueBottom = 0;
    if (r.opaque) return;
    int best = 0, bestTop = 0, run = 0;
    for (int y = 0; y < r.ch; ++y) {
        const Uint32* row = &r.pixels[size_t(y) * size_t(r.cw)];
        bool full = std::all_of(row, row + r.cw, [](Uint32 p) { return (p >> 24) == 255; });
        run = full ? run + 1 : 0;
        if (run > best) best = run, bestTop = y - run + 1;
    }
    if (best >= 8 && best * 4 >= r.ch) {
        r.opaqueTop = bestTop + 1;
        r.opaqueBottom = bestTop + best - 1;
    }
}

bool cropRaster(SDL_Surface* loaded, Raster& out) {
    SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return false;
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
    out.w = w, out.h = h, out.x0 = x0, out.y0 = y0;
    out.cw = x1 - x0 + 1, out.ch = y1 - y0 + 1;
    out.opaque = opaque;
    out.pixels.resize(size_t(out.cw) * size_t(out.ch));
    for (int y = 0; y < out.ch; ++y)
        std::memcpy(&out.pixels[size_t(y) * size_t(out.cw)], row(y0 + y) + x0,
                    size_t(out.cw) * 4);
    if (SDL_MUSTLOCK(argb.get())) SDL_UnlockSurface(argb.get());
    findOpaqueBand(out);
    return true;
}

// The spans of a wide picture with transparent stretches; none when it would skip little (a
// few more draws cost more than the fill they spare).
void findSpans(const Raster& r, ImageTexture& out) {
    constexpr int kMinWidth = 256, kMinGap = 48;
    if (r.opaque || r.cw < kMinWidth) return;
    const int rows = ImageTexture::kSpanRows, margin = ImageTexture::kSpanMargin;
    std::vector<char> seen(size_t(r.cw));
    long kept = 0;
    for (int top = 0; top < r.ch; top += rows) {
        std::fill(seen.begin(), seen.end(), 0);
        const int from = std::max(0, top - margin), to = std::min(r.ch, top + rows + margin);
        for (int y = from; y < to; ++y) {
            const Uint32* row = &r.pixels[size_t(y) * size_t(r.cw)];
            for (int x = 0; x < r.cw; ++x) seen[size_t(x)] |= (row[x] >> 24) != 0;
        }
        // Runs of seen columns widened by the margin; gaps narrower than kMinGap are drawn.
        int start = -1, end = -1;
        auto flush = [&] {
            if (start < 0) return;
            out.spans.push_back({top, start, end - start});
            kept += long(end - start) * std::min(rows, r.ch - top);
        };
        for (int x = 0; x < r.cw; ++x) {
            if (!seen[size_t(x)]) continue;
            const int a = std::max(0, x - margin), b = std::min(r.cw, x + margin + 1);
            if (start >= 0 && a <= end + kMinGap) {
                end = std::max(end, b);
            } else {
                flush();
                start = a, end = b;
            }
        }
        flush();
    }
    if (kept * 10 > long(r.cw) * r.ch * 8) out.spans.clear();  // under a fifth skipped
}

ImageTexture upload(SDL_Renderer* renderer, const Raster& r) {
    ImageTexture out;
    out.texture.reset(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, r.cw, r.ch));
    if (out.texture &&
        SDL_UpdateTexture(out.texture.get(), nullptr, r.pixels.data(), r.cw * 4) != 0)
        out.texture.reset();
    out.part = {float(r.x0) / float(r.w), float(r.y0) / float(r.h), float(r.cw) / float(r.w),
                float(r.ch) / float(r.h)};
    out.opaque = r.opaque;
    out.rows = r.ch;
    out.opaqueTop = r.opaqueTop;
    out.opaqueBottom = r.opaqueBottom;
    findSpans(r, out);
    return out;
}

// A 64-bit hash of bytes, eight at a time in four independent lanes: a start-up checks
// megabytes of cached texels with it, and a byte-at-a-time hash would cost more than reading them.
uint64_t hashBytes(const void* data, size_t size) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t lane[4] = {0x243F6A8885A308D3ull ^ size, 0x13198A2E03707344ull,
                        0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
    auto mix = [](uint64_t h, uint64_t w) {
        h = (h ^ w) * kMul;
        return h ^ (h >> 32);
    };
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            lane[k] = mix(lane[k], w);
        }
    }
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        lane[0] = mix(lane[0], w);
    }
    uint64_t tail = 0;
    if (i < size) std::memcpy(&tail, p + i, size - i);
    lane[1] = mix(lane[1], tail);
    uint64_t h = 0;
    for (uint64_t l : lane) h = mix(h, l);
    return h;
}

// A raster cache file: a header that names what it was made from (the SVG's bytes by size and
// hash, the level, the picture's size) and a checksum of the texels after it. Any mismatch, a
// short or damaged file, and the picture is rasterised again and the file rewritten.
constexpr char kRasterMagic[8] = {'Z', 'B', 'R', 'A', 'S', 'T', 'R', '2'};
struct RasterHeader {
    char magic[8];
    uint64_t sourceHash, sourceSize;
    int32_t level, w, h, x0, y0, cw, ch, opaque, opaqueTop, opaqueBottom;
    uint64_t pixelHash;
};

std::string rasterFile(const std::string& dir, uint64_t hash, int level) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx%+d.raster", static_cast<unsigned long long>(hash),
                  level);
    return dir + "/" + name;
}

// Reads the texels straight into place: a background layer is megabytes.
bool readRaster(const std::string& file, uint64_t hash, uint64_t size, int level, int w, int h,
                Raster& out) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    struct Close {
        SDL_RWops* rw;
        ~Close() { SDL_RWclose(rw); }
    } close{rw};
    RasterHeader hd;
    if (SDL_RWread(rw, &hd, sizeof hd, 1) != 1) return false;
    if (std::memcmp(hd.magic, kRasterMagic, 8) != 0 || hd.sourceHash != hash ||
        hd.sourceSize != size || hd.level != level || hd.w != w || hd.h != h || hd.cw <= 0 ||
        hd.ch <= 0 || hd.x0 < 0 || hd.y0 < 0 || hd.x0 + hd.cw > w || hd.y0 + hd.ch > h ||
        hd.opaqueTop < 0 || hd.opaqueBottom < hd.opaqueTop || hd.opaqueBottom > hd.ch)
        return false;
    const size_t texels = size_t(hd.cw) * size_t(hd.ch);
    if (SDL_RWsize(rw) != Sint64(sizeof hd + texels * 4)) return false;
    out.pixels.resize(texels);
    if (SDL_RWread(rw, out.pixels.data(), texels * 4, 1) != 1 ||
        hashBytes(out.pixels.data(), texels * 4) != hd.pixelHash) {
        out.pixels.clear();
        return false;
    }
    out.w = w, out.h = h, out.x0 = hd.x0, out.y0 = hd.y0, out.cw = hd.cw, out.ch = hd.ch;
    out.opaque = hd.opaque != 0;
    out.opaqueTop = hd.opaqueTop, out.opaqueBottom = hd.opaqueBottom;
    return true;
}

// Written beside and renamed into place, so a reader never meets half a file.
void writeRaster(const std::string& dir, const std::string& file, uint64_t hash, uint64_t size,
                 int level, const Raster& r) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    RasterHeader hd{};
    std::memcpy(hd.magic, kRasterMagic, 8);
    hd.sourceHash = hash, hd.sourceSize = size, hd.level = level;
    hd.w = r.w, hd.h = r.h, hd.x0 = r.x0, hd.y0 = r.y0, hd.cw = r.cw, hd.ch = r.ch;
    hd.opaque = r.opaque;
    hd.opaqueTop = r.opaqueTop, hd.opaqueBottom = r.opaqueBottom;
    hd.pixelHash = hashBytes(r.pixels.data(), r.pixels.size() * 4);
    const std::string temp = file + ".tmp" + std::to_string(SDL_GetTicks64());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&hd), sizeof hd);
        out.write(reinterpret_cast<const char*>(r.pixels.data()),
                  std::streamsize(r.pixels.size() * 4));
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return;  // a full disk or no rights: the game draws without a cache
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

std::string defaultRasterDir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/zolbar/raster";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.cache/zolbar/raster";
    return {};
}

}  // namespace

ImageCache::ImageCache(std::string resourceRoot)
    : root_(std::move(resourceRoot)), rasterDir_(defaultRasterDir()) {}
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
    // SVGs are slow to rasterise and never change between runs: their texels are kept in the
    // cache folder, keyed by the file's bytes and the level.
    Raster raster;
    bool have = false;
    uint64_t hash = 0;
    std::string cached;
    if (image.vector_ && !rasterDir_.empty()) {
        hash = hashBytes(bytes.data(), bytes.size());
        cached = rasterFile(rasterDir_, hash, level);
        have = readRaster(cached, hash, bytes.size(), level, w, h, raster);
    }
    if (!have) {
        SurfacePtr surface = loadSurface(bytes, image.vector_, w, h);
        have = surface && cropRaster(surface.get(), raster);
        if (have && !cached.empty()) writeRaster(rasterDir_, cached, hash, bytes.size(), level, raster);
    }
    ImageTexture tex;
    if (have) tex = upload(renderer_, raster);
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
