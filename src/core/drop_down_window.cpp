/*
 * Starts a tween on the panel's y and updates the caller's open flag at once, without waiting for
 * the motion to end.
 */
#include "core/drop_down_window.hpp"

#include "platform/object.hpp"

namespace zb {

void DropDownWindow::Toggle(Object& window, bool& open, float openHeight, float openTime,
                            Easing openEasing) {
    if (open)
        Tween::MoveY(window, kClosedHeight, kMoveTime);
    else
        Tween::MoveY(window, openHeight, openTime, openEasing);
    open = !open;
}

void DropDownWindow::Close(Object& window, bool& open) {
    Tween::MoveY(window, kClosedHeight, kMoveTime);
    open = false;
}

}  // namespace zb
