#include "platform/gfx/renderer2d.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zb::gfx {

namespace {

Uint8 byte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Screen pixels (bottom-left origin) to renderer pixels (top-left origin).
SDL_FRect toTarget(const Rect& r, Vec2 screen) {
    return {r.x, screen.y - r.y - r.height, r.width, r.height};
}

// The texture holds only `part` of the picture: the part of `dst` it covers (mirrored when
// flipped).
SDL_FRect partOf(const ImageTexture& tex, const SDL_FRect& dst, bool flipX, bool flipY) {
    const SDL_FRect& p = tex.part;
    float fx = flipX ? 1 - p.x - p.w : p.x, fy = flipY ? 1 - p.y - p.h : p.y;
    return {dst.x + fx * dst.w, dst.y + fy * dst.h, p.w * dst.w, p.h * dst.h};
}

// Where the rows [from, to) of a texture drawn over `sub` land: texel rows run down the
// target, or up it when flipped.
SDL_FRect rowsOf(const ImageTexture& tex, const SDL_FRect& sub, int from, int to, bool flipY) {
    float top = flipY ? float(tex.rows - to) : float(from);
    return {sub.x, sub.y + top / float(tex.rows) * sub.h, sub.w,
            float(to - from) / float(tex.rows) * sub.h};
}

// Target rows whose pixel centres lie inside [y0, y1), less one at each edge to spare any
// doubt of rounding.
std::pair<int, int> innerRows(float y0, float y1) {
    return {int(std::ceil(y0 - 0.5f)) + 1, int(std::ceil(y1 - 0.5f)) - 1};
}

// Texels drawn one to a pixel along an axis: only their place can move.
bool sameSize(float dn, int sn) {
    return std::abs(dn - float(sn)) < 0.01f;
}

// One axis of a copy for SDL's software renderer: texels [s0, s0 + sn) over target pixels
// [d0, d0 + dn) (mirrored when flipped), of which [v0, v1) is in view. That renderer stretches a
// scaled picture whole before it clips (into a surface as large as the picture on screen when it
// reaches past the target's edge: the stretched band under the track was 30 MB a frame), and it
// drops the fractions of positions. So a scaled picture (`cut`) is cut to the texels that reach
// the view (one more on each side for the filter), and each edge lands on the nearest pixel.
// False: none of it is in view.
bool fitAxis(int& s0, int& sn, float& d0, float& dn, int v0, int v1, bool flip, bool cut) {
    const bool same = sameSize(dn, sn);
    if (cut) {
        const float scale = dn / float(sn);
        const float a = std::max(d0, float(v0)), b = std::min(d0 + dn, float(v1));
        if (b <= a || sn <= 0) return false;
        const float t0 = (flip ? d0 + dn - b : a - d0) / scale;
        const float t1 = (flip ? d0 + dn - a : b - d0) / scale;
        const int k0 = std::max(0, int(std::floor(t0)) - 1);
        const int k1 = std::min(sn, int(std::ceil(t1)) + 1);
        d0 = flip ? d0 + dn - float(k1) * scale : d0 + float(k0) * scale;
        dn = float(k1 - k0) * scale;
        s0 += k0;
        sn = k1 - k0;
    }
    const float end = std::round(d0 + dn);
    d0 = std::round(d0);
    dn = same ? float(sn) : std::max(1.0f, end - d0);
    return true;
}

// A turn in degrees, brought into [-180, 180]; one that moves no corner of a w x h picture
// (in pixels) by a visible part of a pixel is none. A turned copy costs many times a plain one
// on the software renderer, and a camera that came to rest a hair off level after a shake, or
// a layer hanging under it, would otherwise turn every picture it draws.
double visibleTurn(double degrees, float w, float h) {
    constexpr double kUnseenShift = 0.2;  // pixels, at the corners
    const double a = std::remainder(degrees, 360.0);
    const double shift = std::hypot(double(w), double(h)) / 2 * std::abs(a) * double(kRadPerDeg);
    return shift < kUnseenShift ? 0.0 : a;
}

}  // namespace

Rect TextWorldRect(Vec2 px, float characterSize, Vec3 position, TextAnchor anchor) {
    float w = px.x * characterSize, h = px.y * characterSize;
    int a = int(anchor);
    float fx = (a % 3) * 0.5f;         // 0 left, 0.5 centre, 1 right
    float fy = 1.0f - (a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
    return {position.x - fx * w, position.y - fy * h, w, h};
}

Renderer2D::Renderer2D(SDL_Renderer* renderer, ImageCache& images, TextCache& texts)
    : renderer_(renderer), images_(images), texts_(texts) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Vec2 Renderer2D::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

void Renderer2D::render(const DrawList& list, std::span<const Camera2D* const> cameras,
                        Color clear) {
    drawCalls_ = 0;
    drawn_ = true;
    redraw_ = false;
    ++frame_;
    Vec2 screen = outputSize();
    filled_ = blended_ = 0;
    screenPixels_ = double(screen.x) * double(screen.y);
    SDL_RenderSetClipRect(renderer_, nullptr);
    auto clearTarget = [&] {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b),
                               byte(clear.a));
        SDL_RenderClear(renderer_);
    };

    std::vector<const Camera2D*> sorted;
    for (const Camera2D* c : cameras)
        if (c) sorted.push_back(c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Camera2D* a, const Camera2D* b) { return a->depth < b->depth; });
    bool screenDone = false, cleared = false;
    for (const Camera2D* c : sorted) {
        Rect px = c->pixelRect(screen);
        SDL_FRect clip = toTarget(px, screen);
        SDL_Rect iclip{int(std::lround(clip.x)), int(std::lround(clip.y)), int(std::lround(clip.w)),
                       int(std::lround(clip.h))};
        // A camera a ground slam's shake left turned by a hair (it keeps the shake's last turn)
        // shows the level's own pictures as if level while that turn moves the corners of its
        // view by under two pixels: the whole picture turned so little looks the same, and
        // unturned pictures are copied many times faster than turned ones on the software
        // renderer. What hangs under the camera (the backgrounds) turns with it and is drawn
        // unturned against it anyway.
        constexpr double kUnseenTilt = 2;  // pixels, at the view's corners
        const double tilt = std::abs(std::remainder(double(c->rotation), 360.0)) * double(kRadPerDeg);
        levelView_ = *c;
        levelView_.rotation = 0;
        level_ =
            tilt != 0 && tilt * std::hypot(double(px.width), double(px.height)) / 2 < kUnseenTilt
                ? &levelView_
                : nullptr;
        prepareWorld(list, *c, screen, iclip);
        if (!cleared) {
            // The first view hides whatever the target held when its opaque pictures reach
            // every pixel of the screen.
            const bool whole = iclip.x <= 0 && iclip.y <= 0 && iclip.x + iclip.w >= screen.x &&
                               iclip.y + iclip.h >= screen.y;
            if (!whole || !coversRows(0, int(std::ceil(screen.y)), bands_.size())) clearTarget();
            cleared = true;
        }
        SDL_RenderSetClipRect(renderer_, &iclip);
        currentClip_ = {};
        drawWorld(list, *c, screen, iclip);
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (c->drawsScreenImages && !screenDone) {
            drawScreenImages(list, screen);
            drawWidgets(list, screen);
            screenDone = true;
        }
    }
    if (!cleared) clearTarget();
    if (!screenDone) {
        drawScreenImages(list, screen);
        drawWidgets(list, screen);
    }
    if (list.fullScreen) {
        if (const ImageTexture* t =
                images_.texture(*list.fullScreen, screen.y / list.fullScreen->size().y))
            copyImage(*t, {0, 0, screen.x, screen.y}, 0, nullptr, Color::white(), false, false);
    }
    trimTransformed();
}

bool Renderer2D::clipTo(const SDL_Rect& cameraClip, const Rect& itemClip, Vec2 screen) {
    if (itemClip == currentClip_) return currentClipOpen_;
    currentClip_ = itemClip;
    currentClipOpen_ = true;
    if (itemClip.width <= 0 || itemClip.height <= 0) {
        SDL_RenderSetClipRect(renderer_, &cameraClip);
        return true;
    }
    SDL_FRect f = toTarget(itemClip, screen);
    SDL_Rect item{int(std::lround(f.x)), int(std::lround(f.y)), int(std::lround(f.w)),
                  int(std::lround(f.h))};
    SDL_Rect both;
    // An empty window hides what it clips (SDL would read an empty rectangle as no clip).
    currentClipOpen_ = SDL_IntersectRect(&cameraClip, &item, &both) == SDL_TRUE;
    if (currentClipOpen_) SDL_RenderSetClipRect(renderer_, &both);
    return currentClipOpen_;
}

void Renderer2D::prepareWorld(const DrawList& list, const Camera2D& camera, Vec2 screen,
                              const SDL_Rect& cameraClip) {
    order_.clear();
    const unsigned nSprites = unsigned(list.sprites.size());
    for (unsigned i = 0; i < nSprites; ++i) {
        const SpriteDraw& s = list.sprites[i];
        if (!s.image) continue;
        Rect bounds =
            RotatedBounds({s.center.x - std::abs(s.size.x) / 2, s.center.y - std::abs(s.size.y) / 2,
                           std::abs(s.size.x), std::abs(s.size.y)},
                          s.rotation, {s.center.x, s.center.y});
        if (camera.sees(bounds, s.center.z, s.layer, screen))
            order_.push_back({s.sortingOrder, s.center.z, i});
    }
    for (unsigned i = 0; i < list.texts.size(); ++i) {
        const TextDraw& t = list.texts[i];
        if (t.text.empty() || !camera.drawsLayer(t.layer)) continue;
        Rect r = TextWorldRect(texts_.measure(t.font, t.fontSize, t.text), t.characterSize,
                               t.position, t.anchor);
        Rect bounds = RotatedBounds(r, t.rotation, {t.position.x, t.position.y});
        if (camera.sees(bounds, t.position.z, t.layer, screen))
            order_.push_back({t.sortingOrder, t.position.z, nSprites + i});
    }
    std::sort(order_.begin(), order_.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.seq < b.seq;
    });

    // From the front back: each entry learns the bands that pictures in front of it cover.
    placed_.assign(order_.size(), Placed{});
    coveredBy_.assign(order_.size(), 0);
    bands_.clear();
    covers_.clear();
    for (size_t k = order_.size(); k-- > 0;) {
        coveredBy_[k] = bands_.size();
        if (order_[k].seq >= nSprites) continue;
        const SpriteDraw& s = list.sprites[order_[k].seq];
        Placed& p = placed_[k];
        if (!place(s, camera, screen, p)) continue;
        // Only an unturned, unfaded picture drawn whole in its view is known to cover its box.
        if (byte(s.color.a) != 255 || p.angle != 0 || (s.clip.width > 0 && s.clip.height > 0))
            continue;
        const SDL_FRect sub = partOf(*p.tex, p.dst, p.flipX, p.flipY);
        if (p.tex->opaque)
            addCover(sub, cameraClip);
        else if (p.tex->opaqueBottom > p.tex->opaqueTop)
            addCover(rowsOf(*p.tex, sub, p.tex->opaqueTop, p.tex->opaqueBottom, p.flipY),
                     cameraClip);
    }
}

void Renderer2D::addCover(const SDL_FRect& area, const SDL_Rect& clip) {
    // Plain names, not a structured binding: the lambda below captures them.
    const auto rows = innerRows(area.y, area.y + area.h);
    const int top = std::max(rows.first, clip.y);
    const int bottom = std::min(rows.second, clip.y + clip.h);
    if (bottom <= top) return;
    auto it = std::find_if(covers_.begin(), covers_.end(),
                           [&](const Cover& c) { return c.top == top && c.bottom == bottom; });
    if (it == covers_.end()) it = covers_.insert(covers_.end(), Cover{top, bottom, {}, false});
    if (it->full) return;
    // Tiles laid side by side meet edge to edge (to a rounding of their positions).
    constexpr float kSeam = 1e-3f;
    auto& spans = it->spans;
    spans.emplace_back(area.x, area.x + area.w);
    std::sort(spans.begin(), spans.end());
    size_t out = 0;
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first <= spans[out].second + kSeam)
            spans[out].second = std::max(spans[out].second, spans[i].second);
        else
            spans[++out] = spans[i];
    }
    spans.resize(out + 1);
    for (const auto& [x0, x1] : spans) {
        if (x0 <= float(clip.x) && x1 >= float(clip.x + clip.w)) {
            it->full = true;
            bands_.push_back({top, bottom});
            return;
        }
    }
}

bool Renderer2D::coversRows(int top, int bottom, size_t bandCount) const {
    std::vector<Band> bands(bands_.begin(), bands_.begin() + std::ptrdiff_t(bandCount));
    std::sort(bands.begin(), bands.end(), [](Band a, Band b) { return a.top < b.top; });
    int reached = top;
    for (const Band& b : bands) {
        if (b.top > reached) break;
        reached = std::max(reached, b.bottom);
    }
    return reached >= bottom;
}

void Renderer2D::drawWorld(const DrawList& list, const Camera2D& camera, Vec2 screen,
                           const SDL_Rect& cameraClip) {
    const unsigned nSprites = unsigned(list.sprites.size());
    for (size_t k = 0; k < order_.size(); ++k) {
        const Item& it = order_[k];
        if (it.seq < nSprites) {
            const SpriteDraw& s = list.sprites[it.seq];
            if (placed_[k].tex && clipTo(cameraClip, s.clip, screen))
                drawUncovered(placed_[k], s.color, coveredBy_[k]);
        } else if (clipTo(cameraClip, list.texts[it.seq - nSprites].clip, screen)) {
            drawText(list.texts[it.seq - nSprites], camera, screen);
        }
    }
}

bool Renderer2D::place(const SpriteDraw& s, const Camera2D& camera, Vec2 screen, Placed& out) {
    if (byte(s.color.a) == 0) return false;  // faded out: not even rasterised (a hidden flash)
    float ppu = camera.pixelsPerUnit(screen);
    float texelsPerUnit = ppu * std::abs(s.size.x) / std::max(s.image->size().x, 1e-6f);
    out.tex = images_.texture(*s.image, texelsPerUnit);
    if (!out.tex) return false;
    float w = std::abs(s.size.x) * ppu, h = std::abs(s.size.y) * ppu;
    // SDL turns clockwise on a y-down target; world angles turn counter-clockwise.
    out.angle = visibleTurn(-(s.rotation - camera.rotation), w, h);
    const Camera2D& view =
        out.angle != 0 && level_ && visibleTurn(-s.rotation, w, h) == 0 ? *level_ : camera;
    if (&view == level_) out.angle = 0;
    Vec3 c = view.toScreen(s.center, screen);
    out.dst = {c.x - w / 2, screen.y - c.y - h / 2, w, h};
    out.flipX = s.flipX != (s.size.x < 0);
    out.flipY = s.flipY != (s.size.y < 0);
    return true;
}

void Renderer2D::drawPlaced(const Placed& p, Color color) {
    copyImage(*p.tex, p.dst, p.angle, nullptr, color, p.flipX, p.flipY);
}

// Draws a sprite through the current clip with the rows the first `bandCount` bands cover cut
// out: one draw per run of rows left showing.
void Renderer2D::drawUncovered(const Placed& p, Color color, size_t bandCount) {
    if (bandCount == 0) return drawPlaced(p, color);
    SDL_FRect box = p.dst;
    if (p.angle != 0) {  // a turned picture stays inside the circle through its corners
        const float r = std::hypot(box.w, box.h) / 2;
        box = {box.x + box.w / 2 - r, box.y + box.h / 2 - r, 2 * r, 2 * r};
    }
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const int top = std::max(clip.y, int(std::floor(box.y)));
    const int bottom = std::min(clip.y + clip.h, int(std::ceil(box.y + box.h)));
    scratch_.clear();
    for (size_t b = 0; b < bandCount; ++b)
        if (bands_[b].bottom > top && bands_[b].top < bottom) scratch_.push_back(bands_[b]);
    if (scratch_.empty()) return drawPlaced(p, color);
    std::sort(scratch_.begin(), scratch_.end(), [](Band a, Band b) { return a.top < b.top; });
    int from = top;
    auto drawRows = [&](int a, int b) {
        if (b <= a) return;
        if (a == top && b == bottom) return drawPlaced(p, color);
        SDL_Rect rows{clip.x, a, clip.w, b - a};
        SDL_RenderSetClipRect(renderer_, &rows);
        drawPlaced(p, color);
    };
    bool split = false;
    for (const Band& band : scratch_) {
        if (band.top > from) {
            drawRows(from, band.top);
            split = true;
        }
        from = std::max(from, band.bottom);
    }
    if (from < bottom) {
        drawRows(from, bottom);
        split = true;
    }
    if (split) SDL_RenderSetClipRect(renderer_, &clip);
}

void Renderer2D::drawText(const TextDraw& t, const Camera2D& camera, Vec2 screen) {
    float ppu = camera.pixelsPerUnit(screen);
    int rasterSize = int(std::lround(t.fontSize * t.characterSize * ppu));
    if (rasterSize < 1) return;
    SDL_Texture* tex = texts_.texture(t.font, rasterSize, t.text, t.alignment);
    if (!tex) return;
    Rect r = TextWorldRect(texts_.measure(t.font, t.fontSize, t.text), t.characterSize, t.position,
                           t.anchor);
    // Top-left corner of the block on screen; the block turns about its anchor point.
    Vec3 topLeft = camera.toScreen({r.x, r.y + r.height, t.position.z}, screen);
    Vec3 anchor = camera.toScreen(t.position, screen);
    float w = r.width * ppu, h = r.height * ppu;
    SDL_FRect dst{topLeft.x, screen.y - topLeft.y, w, h};
    const double angle = visibleTurn(-(t.rotation - camera.rotation), w, h);
    if (angle != 0) {
        // Place the unturned block relative to the anchor, then let SDL turn about it.
        float ax = (r.x - t.position.x) * ppu, ay = (t.position.y - (r.y + r.height)) * ppu;
        dst = {anchor.x + ax, screen.y - anchor.y + ay, w, h};
        SDL_FPoint pivot{-ax, -ay};
        copy(tex, dst, angle, &pivot, t.color, false, false);
        return;
    }
    copy(tex, dst, 0, nullptr, t.color, false, false);
}

void Renderer2D::drawScreenImages(const DrawList& list, Vec2 screen) {
    screenOrder_.clear();
    for (unsigned i = 0; i < list.screenImages.size(); ++i)
        if (list.screenImages[i].image) screenOrder_.push_back(i);
    std::stable_sort(screenOrder_.begin(), screenOrder_.end(), [&](unsigned a, unsigned b) {
        return list.screenImages[a].depth < list.screenImages[b].depth;
    });
    for (unsigned i : screenOrder_) {
        const ScreenImageDraw& d = list.screenImages[i];
        if (d.pixels.width == 0 || d.pixels.height == 0 || byte(d.color.a) == 0) continue;
        float texelsPerUnit = std::abs(d.pixels.width) / std::max(d.image->size().x, 1e-6f);
        const ImageTexture* tex = images_.texture(*d.image, texelsPerUnit);
        if (!tex) continue;
        Rect r = d.pixels;
        bool flipX = r.width < 0, flipY = r.height < 0;
        if (flipX) r.x += r.width, r.width = -r.width;
        if (flipY) r.y += r.height, r.height = -r.height;
        if (r.x > screen.x || r.y > screen.y || r.x + r.width < 0 || r.y + r.height < 0) continue;
        copyImage(*tex, toTarget(r, screen), 0, nullptr, d.color, flipX, flipY);
    }
}

void Renderer2D::drawWidgets(const DrawList& list, Vec2 screen) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const WidgetDraw& w : list.widgets) {
        SDL_FRect r = toTarget(w.pixels, screen);
        float fill = std::clamp(w.fill, 0.0f, 1.0f);
        if (w.background.a > 0) {
            auto set = [&](float alpha) {
                SDL_SetRenderDrawColor(renderer_, byte(w.background.r), byte(w.background.g),
                                       byte(w.background.b), byte(alpha));
            };
            SDL_FRect done{r.x, r.y, r.w * fill, r.h},
                rest{r.x + r.w * fill, r.y, r.w * (1 - fill), r.h};
            set(w.background.a);
            if (done.w > 0) SDL_RenderFillRectF(renderer_, &done);
            set(w.background.a * 0.5f);
            if (rest.w > 0) SDL_RenderFillRectF(renderer_, &rest);
            countFill(r, true);
            ++drawCalls_;
        }
        if (w.text.empty()) continue;
        SDL_Texture* tex = texts_.texture(w.font, w.fontSize, w.text, TextAlignment::Left);
        if (!tex) continue;
        Vec2 size = texts_.measure(w.font, w.fontSize, w.text);
        // Centred; a text wider than its box keeps its start in view.
        float x = size.x <= r.w ? r.x + (r.w - size.x) / 2 : r.x;
        SDL_FRect dst{x, r.y + (r.h - size.y) / 2, size.x, size.y};
        copy(tex, dst, 0, nullptr, w.textColor, false, false);
    }
}

void Renderer2D::copyImage(const ImageTexture& tex, const SDL_FRect& dst, double angle,
                           const SDL_FPoint* pivot, Color color, bool flipX, bool flipY) {
    // The texture holds only `part` of the picture: draw it over that part of `dst` (mirrored
    // when flipped), turning about the same point as the whole picture would.
    const SDL_FRect sub = partOf(tex, dst, flipX, flipY);
    SDL_FPoint turn = pivot ? *pivot : SDL_FPoint{dst.w / 2, dst.h / 2};
    turn.x -= sub.x - dst.x;
    turn.y -= sub.y - dst.y;
    // Blending reads the target back for every pixel; an opaque picture drawn unfaded covers it.
    const bool unfaded = byte(color.a) == 255;
    const bool band = tex.opaqueBottom > tex.opaqueTop;
    if (unfaded && !tex.opaque && angle == 0 && (band || !tex.spans.empty())) {
        // Its opaque band unblended, the rows above and below it blended (only their spans
        // with something to show, when it has them): the same pixels.
        const int bands[4] = {0, band ? tex.opaqueTop : 0, band ? tex.opaqueBottom : 0, tex.rows};
        int tw = 0;
        SDL_QueryTexture(tex.get(), nullptr, nullptr, &tw, nullptr);
        for (int b = 0; b < 3; ++b) {
            if (bands[b + 1] <= bands[b]) continue;
            SDL_SetTextureBlendMode(tex.get(), b == 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (b == 1 || tex.spans.empty()) {
                SDL_Rect src{0, bands[b], tw, bands[b + 1] - bands[b]};
                copy(tex.get(), rowsOf(tex, sub, bands[b], bands[b + 1], flipY), 0, nullptr, color,
                     flipX, flipY, &src, true);
                continue;
            }
            for (const ImageTexture::Span& span : tex.spans) {
                const int from = std::max(bands[b], span.row);
                const int to = std::min(bands[b + 1], span.row + ImageTexture::kSpanRows);
                if (to <= from) continue;
                SDL_Rect src{span.column, from, span.width, to - from};
                SDL_FRect part = rowsOf(tex, sub, from, to, flipY);
                // Texel columns run across the target, or back when flipped.
                const int left = flipX ? tw - span.column - span.width : span.column;
                part.x = sub.x + float(left) / float(tw) * sub.w;
                part.w = float(span.width) / float(tw) * sub.w;
                copy(tex.get(), part, 0, nullptr, color, flipX, flipY, &src, true);
            }
        }
        return;
    }
    SDL_SetTextureBlendMode(tex.get(),
                            tex.opaque && unfaded ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    copy(tex.get(), sub, angle, &turn, color, flipX, flipY, nullptr, true);
}

void Renderer2D::copy(SDL_Texture* tex, const SDL_FRect& dst, double angle, const SDL_FPoint* pivot,
                      Color color, bool flipX, bool flipY, const SDL_Rect* src, bool picture) {
    if (byte(color.a) == 0) return;  // fully faded: nothing to see
    SDL_SetTextureColorMod(tex, byte(color.r), byte(color.g), byte(color.b));
    SDL_SetTextureAlphaMod(tex, byte(color.a));
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(tex, &mode);
    countFill(dst, mode != SDL_BLENDMODE_NONE);
    ++drawCalls_;
    SDL_FRect to = dst;
    SDL_Rect part;
    if (software_) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        part = src ? *src : SDL_Rect{0, 0, tw, th};
        SDL_Rect view;
        SDL_RenderGetClipRect(renderer_, &view);
        if (view.w <= 0 || view.h <= 0) {
            const Vec2 out = outputSize();
            view = {0, 0, int(out.x), int(out.y)};
        }
        if (angle == 0) {
            const bool scaled = !sameSize(to.w, part.w) || !sameSize(to.h, part.h);
            SDL_FRect whole = to;
            SDL_Rect all = part;
            if (!fitAxis(part.x, part.w, to.x, to.w, view.x, view.x + view.w, flipX, scaled) ||
                !fitAxis(part.y, part.h, to.y, to.h, view.y, view.y + view.h, flipY, scaled))
                return;
            // The whole picture at the size it lands at, kept from an earlier frame: a plain copy.
            if (scaled && picture) {
                fitAxis(all.x, all.w, whole.x, whole.w, view.x, view.x + view.w, flipX, false);
                fitAxis(all.y, all.h, whole.y, whole.h, view.y, view.y + view.h, flipY, false);
                if (drawTransformed(tex, all, whole, 0, flipX, flipY, color, mode)) return;
            }
        } else {
            SDL_FPoint turn = pivot ? *pivot : SDL_FPoint{to.w / 2, to.h / 2};
            if (picture && drawTransformed(tex, part, to, angle, flipX, flipY, color, mode, &turn))
                return;
            if (!cutTurned(part, to, turn, angle, flipX, flipY, view)) return;
            SDL_RenderCopyExF(renderer_, tex, &part, &to, angle, &turn, SDL_RendererFlip(flip));
            return;
        }
        src = &part;
    }
    if (angle == 0 && flip == 0)
        SDL_RenderCopyF(renderer_, tex, src, &to);
    else
        SDL_RenderCopyExF(renderer_, tex, src, &to, angle, pivot, SDL_RendererFlip(flip));
}

// SDL's software renderer scales and turns a turned picture whole, through temporary surfaces,
// before it clips: a large one (a cave's backdrop under a camera a shake left turned) costs its
// whole area several times over. Cut to the texels whose pixels can reach the view (one more on
// each side for the filter), turning about the same point of the target. False: none can.
bool Renderer2D::cutTurned(SDL_Rect& part, SDL_FRect& to, SDL_FPoint& turn, double angle,
                           bool flipX, bool flipY, const SDL_Rect& view) {
    if (to.w <= 0 || to.h <= 0 || part.w <= 0 || part.h <= 0) return false;
    // SDL turns clockwise on the target (y down): a target point d from the centre comes from
    // the unturned point R(-angle) d.
    const double a = angle * double(kRadPerDeg), c = std::cos(a), s = std::sin(a);
    const double cx = to.x + turn.x, cy = to.y + turn.y;
    double x0 = 1e30, x1 = -1e30, y0 = 1e30, y1 = -1e30;
    for (int corner = 0; corner < 4; ++corner) {
        const double dx = view.x + (corner & 1 ? view.w : 0) - cx;
        const double dy = view.y + (corner & 2 ? view.h : 0) - cy;
        const double lx = c * dx + s * dy + turn.x, ly = -s * dx + c * dy + turn.y;
        x0 = std::min(x0, lx), x1 = std::max(x1, lx), y0 = std::min(y0, ly), y1 = std::max(y1, ly);
    }
    // One axis: the unturned box's [lo, hi) in view, as whole texels of the part.
    auto axis = [](double lo, double hi, float& d0, float& dn, int& s0, int& sn, float& pivot,
                   bool flip) {
        lo = std::max(lo, 0.0), hi = std::min(hi, double(dn));
        if (hi <= lo) return false;
        const double scale = double(sn) / double(dn);  // texels per pixel
        const double t0 = (flip ? dn - hi : lo) * scale, t1 = (flip ? dn - lo : hi) * scale;
        const int k0 = std::max(0, int(std::floor(t0)) - 1),
                  k1 = std::min(sn, int(std::ceil(t1)) + 1);
        if (k0 == 0 && k1 == sn) return true;
        const float from = float((flip ? sn - k1 : k0) / scale);
        d0 += from;
        pivot -= from;
        dn = float((k1 - k0) / scale);
        s0 += k0;
        sn = k1 - k0;
        return true;
    };
    return axis(x0, x1, to.x, to.w, part.x, part.w, turn.x, flipX) &&
           axis(y0, y1, to.y, to.h, part.y, part.h, turn.y, flipY);
}

size_t Renderer2D::TransformKeyHash::operator()(const TransformKey& k) const {
    size_t h = std::hash<const void*>()(k.tex);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.turn, int(k.flipX) | int(k.flipY) << 1})
        h = (h ^ size_t(unsigned(v))) * 0x100000001b3ull;
    return h;
}

// A picture scaled to w x h and turned by `degrees` about its centre, drawn once into a texture
// of its own with SDL's own filtering (unblended: the texels as they would be blended).
Renderer2D::Transformed Renderer2D::makeTransformed(SDL_Texture* tex, const SDL_Rect& part, int w,
                                                    int h, int bw, int bh, double degrees,
                                                    bool flipX, bool flipY) {
    Transformed t;
    t.tex.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh));
    if (!t.tex) return t;
    Uint8 r = 255, g = 255, b = 255, alpha = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(tex, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex, &alpha);
    SDL_GetTextureBlendMode(tex, &mode);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, t.tex.get()) != 0) {
        t.tex.reset();
        return t;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    const SDL_Rect inside{(bw - w) / 2, (bh - h) / 2, w, h};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (degrees == 0 && flip == 0)
        SDL_RenderCopy(renderer_, tex, &part, &inside);
    else
        SDL_RenderCopyEx(renderer_, tex, &part, &inside, degrees, nullptr, SDL_RendererFlip(flip));
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, alpha);
    SDL_SetTextureBlendMode(tex, mode);
    t.centerX = inside.x + w / 2.0, t.centerY = inside.y + h / 2.0;
    t.w = bw, t.h = bh;
    t.bytes = size_t(bw) * size_t(bh) * 4;
    return t;
}

bool Renderer2D::drawTransformed(SDL_Texture* tex, const SDL_Rect& part, const SDL_FRect& to,
                                 double angle, bool flipX, bool flipY, Color color,
                                 SDL_BlendMode mode, const SDL_FPoint* turn) {
    // Turned, at the whole pixels SDL's software renderer would turn it at.
    const int w = int(angle != 0 ? to.w : std::lround(to.w)),
              h = int(angle != 0 ? to.h : std::lround(to.h));
    if (w <= 0 || h <= 0 || part.w <= 0 || part.h <= 0) return false;
    // Turns in steps that move the picture's corners by a quarter of a pixel at most.
    int step = 0;
    double degrees = 0;
    int bw = w, bh = h;
    if (angle != 0) {
        const double stepDegrees = kTurnStepPixels / (std::hypot(w, h) / 2) * double(kDegPerRad);
        step = int(std::lround(angle / stepDegrees));
        degrees = step * stepDegrees;
        const double c = std::abs(std::cos(degrees * double(kRadPerDeg)));
        const double s = std::abs(std::sin(degrees * double(kRadPerDeg)));
        bw = int(std::ceil(w * c + h * s)) + 2;
        bh = int(std::ceil(w * s + h * c)) + 2;
    }
    if (long(bw) * long(bh) > kMaxTransformedPixels) return false;
    const TransformKey key{tex, part.x, part.y, part.w, part.h, w, h, step, flipX, flipY};
    auto it = transformed_.find(key);
    if (it == transformed_.end()) {
        // Made only for a picture asked for at this size and turn kSteadyFrames frames in a row:
        // one whose size keeps changing (a zooming camera) is drawn directly, at no cost more
        // than before.
        auto [at, fresh] = seen_.try_emplace(key, Run{frame_, frame_});
        Run& run = at->second;
        if (!fresh && run.last < frame_ - 1) run.first = frame_;
        run.last = frame_;
        if (frame_ - run.first + 1 < kSteadyFrames) return false;
        seen_.erase(at);
        Transformed made = makeTransformed(tex, part, w, h, bw, bh, degrees, flipX, flipY);
        if (!made.tex) return false;
        transformedBytes_ += made.bytes;
        it = transformed_.emplace(key, std::move(made)).first;
    }
    Transformed& t = it->second;
    t.used = frame_;
    SDL_SetTextureColorMod(t.tex.get(), byte(color.r), byte(color.g), byte(color.b));
    SDL_SetTextureAlphaMod(t.tex.get(), byte(color.a));
    // A turned picture has transparent corners whatever it is.
    SDL_SetTextureBlendMode(t.tex.get(), angle == 0 ? mode : SDL_BLENDMODE_BLEND);
    SDL_Rect out{int(to.x), int(to.y), t.w, t.h};
    if (angle != 0) {
        // Where the picture's centre lands when turned about `turn`, from the whole pixels SDL's
        // software renderer places a turned copy at (within a pixel of its own copy).
        const double a = degrees * double(kRadPerDeg), c = std::cos(a), s = std::sin(a);
        const double lx = w / 2.0 - turn->x, ly = h / 2.0 - turn->y;
        const double cx = int(to.x) + turn->x + lx * c - ly * s;
        const double cy = int(to.y) + turn->y + lx * s + ly * c;
        out.x = int(std::lround(cx - t.centerX));
        out.y = int(std::lround(cy - t.centerY));
    }
    SDL_RenderCopy(renderer_, t.tex.get(), nullptr, &out);
    return true;
}

void Renderer2D::trimTransformed() {
    for (auto it = transformed_.begin(); it != transformed_.end();) {
        if (frame_ - it->second.used > kUnusedFrames) {
            transformedBytes_ -= it->second.bytes;
            it = transformed_.erase(it);
        } else {
            ++it;
        }
    }
    while (transformedBytes_ > kTransformedBudget && !transformed_.empty()) {
        auto oldest = std::min_element(
            transformed_.begin(), transformed_.end(),
            [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        transformedBytes_ -= oldest->second.bytes;
        transformed_.erase(oldest);
    }
    std::erase_if(seen_, [this](const auto& e) { return e.second.last < frame_ - 1; });
}

void Renderer2D::countFill(const SDL_FRect& dst, bool blended) {
    // A turned box is counted unturned: close enough for a measure of fill.
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    Vec2 screen = outputSize();
    float x0 = 0, y0 = 0, x1 = screen.x, y1 = screen.y;
    if (clip.w > 0 && clip.h > 0) {
        x0 = float(clip.x), y0 = float(clip.y);
        x1 = std::min(x1, float(clip.x + clip.w)), y1 = std::min(y1, float(clip.y + clip.h));
    }
    float w = std::min(dst.x + dst.w, x1) - std::max(dst.x, x0);
    float h = std::min(dst.y + dst.h, y1) - std::max(dst.y, y0);
    if (w <= 0 || h <= 0) return;
    filled_ += double(w) * double(h);
    if (blended) blended_ += double(w) * double(h);
}

}  // namespace zb::gfx
