// Dive: a point at the top of a drop; the hero dives off it and the camera frames the way down.
#pragma once

#include "platform/object.hpp"

namespace zb {

class Dive : public Component {
  public:
    static constexpr float kCameraX = 0.2f;
    static constexpr float kCameraY = 0.6f;

    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
