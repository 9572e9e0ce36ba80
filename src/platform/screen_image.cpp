/*
 * Places a picture on the screen from its object's position and pixel inset, worked out anew on
 * each call, so moves and resizes need no notice. The image registers with Graphics on creation
 * and must be removed on destruction, because Graphics is handed a plain pointer.
 */
#include "platform/screen_image.hpp"

#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"

namespace zb {

ScreenRect ScreenImage::placement() const {
    Vec3 p = transform().position();
    return {{p.x, p.y}, pixelInset};
}

Rect ScreenImage::screenRect() const {
    return placement().resolve(Screen::size());
}

bool ScreenImage::HitTest(Vec2 screenPoint) const {
    return placement().HitTest(screenPoint, Screen::size());
}

float ScreenImage::depth() const {
    return transform().position().z;
}

// Looks the picture up again only when the texture name has changed; an empty name drops the held
// image and gives null.
gfx::Image* ScreenImage::image() const {
    if (texture != resolved_) {
        resolved_ = texture;
        image_ = texture.empty() ? nullptr : Graphics::of(engine()).images().get(texture);
    }
    return image_.get();
}

std::optional<Vec2> ScreenImage::windowCentreOf(Engine& engine, const std::string& path) {
    Object* o = engine.find(path);
    ScreenImage* img = o ? o->component<ScreenImage>() : nullptr;
    if (!img) return std::nullopt;
    Rect r = img->screenRect();
    return Screen::toWindow({r.x + r.width / 2, r.y + r.height / 2});
}

void ScreenImage::onCreate() {
    Graphics::of(engine()).add(this);
}
void ScreenImage::onDestroyed() {
    Graphics::of(engine()).remove(this);
}

}  // namespace zb
