/*
 * Only swaps flags on entry; GameCamera::Step does the zooming over the following frames.
 */
#include "input/camera_zoom_in.hpp"

#include "input/game_camera.hpp"
#include "platform/registry.hpp"

namespace zb {

void CameraZoomIn::PlayerEntered() {
    GameCamera& cam = *GameCamera::Instance;
    cam.enableZoom = true;
    cam.zoomInFromZone = true;
    cam.zoomOutFromZone = false;
    cam.zoomIn = false;
    // A leftover zoomOut would pull against the zone.
    cam.zoomOut = false;
}

ZB_COMPONENT(CameraZoomIn);

}  // namespace zb
