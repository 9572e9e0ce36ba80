#include "menus/loading_indicator.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/screen.hpp"

namespace zb {

Vec3 ScreenCentreInWorld() {
    Camera* camera = Camera::primary();
    if (!camera) return {};
    // A depth behind the camera would put the indicator where no camera sees it.
    constexpr float kDepth = 100;
    return camera->fromScreen(
        {float(Screen::width() / 2), float(Screen::height() / 2), kDepth});
}

void PlaceLoadingIndicator(const Prefab& indicator, const Component& owner, Vec3 p) {
    if (!indicator) return;
    owner.engine().spawn(indicator, p, owner.transform().rotation());
}

}  // namespace zb
