// A picture on the screen (the HUD buttons): a pixel rectangle relative to an anchor point.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/image_cache.hpp"
#include "platform/object.hpp"
#include "platform/screen.hpp"

namespace zb {

class Engine;

// The object's position gives the anchor in screen fractions (x, y in 0..1 from the bottom-left)
// and the depth order (a larger z is in front). `pixelInset` is in pixels from the anchor, y up,
// so a negative y reaches below the anchor. The colour multiplies the picture (1 = as drawn).
class ScreenImage : public Component {
  public:
    std::string texture;  // resource path, "Images/Gui/JumpOn"
    Rect pixelInset;
    Color color;

    void SetTexture(const std::string& resourcePath) { texture = resourcePath; }
    ScreenRect placement() const;
    Rect screenRect() const;  // in screen pixels now
    // Pure geometry, whether shown or not: edges count as inside.
    bool HitTest(Vec2 screenPoint) const;
    float depth() const;
    gfx::Image* image() const;

    // Centre of the image at an object path, in window pixels (top-left origin), for replays
    // that tap a named image.
    static std::optional<Vec2> windowCentreOf(Engine& engine, const std::string& path);

    void onCreate() override;
    void onDestroyed() override;

  private:
    mutable std::shared_ptr<gfx::Image> image_;
    mutable std::string resolved_;
};

}  // namespace zb
