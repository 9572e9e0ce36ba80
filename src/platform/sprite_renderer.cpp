#include "platform/sprite_renderer.hpp"

#include <cmath>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"

namespace zb {

gfx::Image* SpriteRenderer::image() const {
    if (sprite != resolved_) {
        resolved_ = sprite;
        image_ = sprite.empty() ? nullptr : Graphics::of(engine()).images().get(sprite);
    }
    return image_.get();
}

Vec2 SpriteRenderer::worldSize(const gfx::Image& img, Vec3 scale) const {
    Vec2 base = (size.x != 0 || size.y != 0) ? size : img.size();
    return {base.x * scale.x, base.y * scale.y};
}

bool SpriteRenderer::drawInfo(gfx::SpriteDraw& out) const {
    gfx::Image* img = image();
    if (!img) return false;
    fill(out, *img, transform().worldScale(), transform().position());
    return true;
}

void SpriteRenderer::fill(gfx::SpriteDraw& out, gfx::Image& img, Vec3 scale, Vec3 p) const {
    Vec2 world = worldSize(img, scale);
    float angle = ZAngleOf(transform().rotation());
    // Offset from the pivot to the picture's centre, turned with the object.
    Vec2 off{(0.5f - pivot.x) * world.x, (0.5f - pivot.y) * world.y};
    if (angle != 0) {
        float r = angle * kRadPerDeg, c = std::cos(r), s = std::sin(r);
        off = {off.x * c - off.y * s, off.x * s + off.y * c};
    }
    out.image = &img;
    out.center = {p.x + off.x, p.y + off.y, p.z};
    out.size = world;
    out.rotation = angle;
    out.color = color;
    out.flipX = flipX;
    out.flipY = flipY;
    out.sortingOrder = sortingOrder;
    out.layer = object().layer;
}

namespace {

Rect boundsOf(const gfx::SpriteDraw& d) {
    float w = std::abs(d.size.x), h = std::abs(d.size.y);
    return RotatedBounds({d.center.x - w / 2, d.center.y - h / 2, w, h}, d.rotation,
                         {d.center.x, d.center.y});
}

}  // namespace

Rect SpriteRenderer::bounds() const {
    gfx::SpriteDraw d;
    if (!drawInfo(d)) return {};
    return boundsOf(d);
}

// Enemies ask this every physics step, and most of them are far from every camera: a bound of
// the picture's reach, turned any way, rules those out before its turn is worked out.
bool SpriteRenderer::isVisible() const {
    if (!isRunning()) return false;
    gfx::Image* img = image();
    if (!img) return false;
    const Vec3 scale = transform().worldScale(), p = transform().position();
    const Vec2 world = worldSize(*img, scale);
    const float w = std::abs(world.x), h = std::abs(world.y);
    // |dx| + |dy| from the pivot to any corner of the bounds is at most this: w + h for the box
    // around the turned picture, plus its centre's offset from the pivot turned any way.
    const float reach =
        (w + h) + 2 * (std::abs(0.5f - pivot.x) * w + std::abs(0.5f - pivot.y) * h);
    const Graphics& g = graphics();
    if (!g.mayShowNear(p, reach, object().layer)) return false;
    gfx::SpriteDraw d;
    fill(d, *img, scale, p);
    return g.visibleToAnyCamera(boundsOf(d), d.center.z, d.layer);
}

const Graphics& SpriteRenderer::graphics() const {
    return joined_.expired() ? Graphics::of(engine()) : *joinedRaw_;
}

void SpriteRenderer::onCreate() {
    Graphics& g = Graphics::of(engine());
    g.add(this);
    joined_ = g.weak_from_this();
    joinedRaw_ = &g;
}
void SpriteRenderer::onDestroyed() {
    Graphics::of(engine()).remove(this);
}

}  // namespace zb
