/*
 * Moves the object to the chosen side of the world area the main camera shows, leaving its other
 * coordinates alone.
 */
#include "menus/screen_edge.hpp"

#include "platform/camera.hpp"
#include "platform/registry.hpp"
#include "platform/screen.hpp"

namespace zb {

void ScreenEdge::Place() {
    Camera* camera = Camera::primary();
    if (!camera) return;
    const Rect view = camera->view().visibleWorldRect(Screen::size());
    Vec3 p = transform().position();
    // With view.x at -400 and a width of 800, "Right" gives 400; an unknown name leaves the
    // position unchanged.
    if (edge == "Left") p.x = view.x;
    else if (edge == "Right") p.x = view.x + view.width;
    else if (edge == "Bottom") p.y = view.y;
    else if (edge == "Top") p.y = view.y + view.height;
    transform().setPosition(p);
}

ZB_COMPONENT(ScreenEdge, f.field("edge", &ScreenEdge::edge));

}  // namespace zb
