// Drop-down windows: dialog panels that rest above the screen and drop to an open height.
#pragma once

#include "platform/tween.hpp"

namespace zb {

class Object;

// One window's motion. The window is a scene object whose local y is its height on the HUD's
// camera; `open` is the owner's open flag (the components keep it as their `toggle` field).
struct DropDownWindow {
    static constexpr float kClosedHeight = 930;  // above the top of every screen
    static constexpr float kDefaultOpenHeight = 335;
    static constexpr float kMoveTime = 0.5f;

    // Closed: drops to `openHeight` over `openTime` with `openEasing`. Open: back up to the
    // closed height over 0.5 s. Flips `open`.
    static void Toggle(Object& window, bool& open, float openHeight,
                       float openTime = kMoveTime, Easing openEasing = Easing::EaseOutExpo);
    // Back up to the closed height over 0.5 s; clears `open`.
    static void Close(Object& window, bool& open);
};

}  // namespace zb
