/*
 * Only swaps flags on entry; GameCamera::Step then zooms out gradually and holds.
 */
#include "input/camera_zoom_out.hpp"

#include "input/game_camera.hpp"
#include "platform/registry.hpp"

namespace zb {

void CameraZoomOut::PlayerEntered() {
    GameCamera& cam = *GameCamera::Instance;
    cam.enableZoom = false;
    cam.zoomInFromZone = false;
    cam.zoomOutFromZone = true;
    // A leftover zoomIn would pull back towards 1.
    cam.zoomIn = false;
    cam.zoomOut = false;
}

ZB_COMPONENT(CameraZoomOut);

}  // namespace zb
