/*
 * Publishes the hopper camera and steps its vertical hold point with height: a hero at 300 gets
 * 0.5, at 301 0.6.
 */
#include "hopper/game_camera_hopper.hpp"

#include "platform/registry.hpp"

namespace zb {

void GameCameraHopper::onCreate() {
    GameCamera::onCreate();
    Instance = this;
}

float GameCameraHopper::heightHold(float heroY) const {
    if (heroY <= 150) return 0.3f;
    if (heroY <= 300) return 0.5f;
    if (heroY <= 400) return 0.6f;
    return 0.7f;
}

ZB_COMPONENT(GameCameraHopper, f.inherits<GameCamera>());

}  // namespace zb
