// Parallax: a background layer under the camera that falls back by a fraction of the camera's
// horizontal movement, at a fixed height and depth. A layer made of evenly spaced tiles wraps:
// a tile left too far behind the camera moves on to the front, so a layer of a few tiles
// covers a level of any length.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zb {

class Parallax : public Component {
  public:
    float speed = 0.1f;  // fraction of the camera's horizontal movement the layer falls back by
    int parallaxYPosition = 0;
    int parallaxZPosition = 0;
    Transform* MyCamera = nullptr;  // the parent's transform; lives as long as this layer
    float objectSpeed = 0;          // the camera's horizontal speed last frame, units per second
    Vec3 lastPosition;

    void onFirstFrame() override;
    void onAfterFrame() override;

  private:
    void wrapTiles();
    float tilePitch_ = 0;  // 0: the layer does not wrap
    float tileSpan_ = 0;   // the tiles' pitch times their number
};

}  // namespace zb
