// Parallax: a background layer under the camera that falls back by a fraction of the camera's
// horizontal movement, at a fixed height and depth.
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

    void Start() override;
    void LateUpdate() override;
};

}  // namespace zb
