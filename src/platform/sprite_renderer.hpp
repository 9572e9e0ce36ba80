// A picture in the world: set by name or resource path, tinted, flipped, sorted, visibility known.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/draw_list.hpp"
#include "platform/object.hpp"

namespace zb {

class Graphics;

// The picture covers its natural size (SVG units or PNG pixels) times the object's scale, or
// `size` times the scale when `size` is set; `pivot` is the point of the picture (0..1 from its
// bottom-left) that sits on the object's position.
class SpriteRenderer : public Component {
  public:
    std::string sprite;  // "Images/Gui/JumpOn", or a bare sprite name ("IOn")
    Color color;
    bool flipX = false, flipY = false;
    int sortingOrder = 0;
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};

    void SetSprite(const std::string& nameOrPath) { sprite = nameOrPath; }
    // Drawn by at least one camera: enabled, active, with a picture and in some camera's view.
    bool isVisible() const;
    // World rectangle around the picture as placed now (empty without a picture).
    Rect bounds() const;
    gfx::Image* image() const;  // null when the sprite is missing
    bool drawInfo(gfx::SpriteDraw& out) const;

    void onCreate() override;
    void onDestroyed() override;

  private:
    // The picture's size in the world: its natural size or `size`, times the scale.
    Vec2 worldSize(const gfx::Image& img, Vec3 scale) const;
    void fill(gfx::SpriteDraw& out, gfx::Image& img, Vec3 scale, Vec3 position) const;

    // The drawing service it joined when it woke (the lookup by type is dear for a question
    // asked every physics step); another one is looked up only once that one is gone.
    const Graphics& graphics() const;
    std::weak_ptr<const Graphics> joined_;
    const Graphics* joinedRaw_ = nullptr;

    mutable std::shared_ptr<gfx::Image> image_;
    mutable std::string resolved_;
};

}  // namespace zb
