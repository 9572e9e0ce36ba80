// GameCameraHopper: the following camera of a tap-to-fly level. It looks further down the
// higher the hero flies, shakes longer, and zooms even while it does not follow.
#pragma once

#include "input/game_camera.hpp"

namespace zb {

class GameCameraHopper : public GameCamera {
  public:
    // Also published as GameCamera::Instance, so the shared zoom zones find it.
    static inline Ref<GameCameraHopper> Instance;

    GameCameraHopper() {
        zoomNeedsFollow_ = false;
        shakeIntensity_ = 0.09f;  // about 45 frames at the shared decay
    }

    void onCreate() override;

    // Exposed for tests: the hold point by height.
    float holdFor(float heroY) const { return heightHold(heroY); }

  protected:
    float heightHold(float heroY) const override;
};

}  // namespace zb
