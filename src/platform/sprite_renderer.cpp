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

bool SpriteRenderer::drawInfo(gfx::SpriteDraw& out) const {
    gfx::Image* img = image();
    if (!img) return false;
    Vec3 scale = transform().lossyScale();
    Vec2 base = (size.x != 0 || size.y != 0) ? size : img->size();
    Vec2 world{base.x * scale.x, base.y * scale.y};
    float angle = ZAngleOf(transform().rotation());
    // Offset from the pivot to the picture's centre, turned with the object.
    Vec2 off{(0.5f - pivot.x) * world.x, (0.5f - pivot.y) * world.y};
    if (angle != 0) {
        float r = angle * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        off = {off.x * c - off.y * s, off.x * s + off.y * c};
    }
    Vec3 p = transform().position();
    out.image = img;
    out.center = {p.x + off.x, p.y + off.y, p.z};
    out.size = world;
    out.rotation = angle;
    out.color = color;
    out.flipX = flipX;
    out.flipY = flipY;
    out.sortingOrder = sortingOrder;
    out.layer = gameObject().layer;
    return true;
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

// Enemies ask this every physics step: the picture is worked out once for both the bounds and
// the depth.
bool SpriteRenderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    gfx::SpriteDraw d;
    if (!drawInfo(d)) return false;
    return Graphics::of(engine()).visibleToAnyCamera(boundsOf(d), d.center.z, d.layer);
}

void SpriteRenderer::Awake() {
    Graphics::of(engine()).add(this);
}
void SpriteRenderer::OnDestroy() {
    Graphics::of(engine()).remove(this);
}

}  // namespace zb
