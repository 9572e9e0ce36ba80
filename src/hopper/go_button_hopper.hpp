// GoButtonHopper: the start button of a tap-to-fly level; a touch starts the run (no mouse-press
// fallback: the mouse arrives as a touch anyway).
#pragma once

#include "input/go_button.hpp"

namespace zb {

class GoButtonHopper : public GoButton {
  public:
    GoButtonHopper() {
        animatorPath_ = "GoButton/GoButtonChild/Go_Button";
        displayPath_ = "GoButton";
        mouseFallback_ = false;
    }
};

}  // namespace zb
