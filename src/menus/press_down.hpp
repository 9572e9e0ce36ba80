// PressDown: a menu button that sinks while a finger holds it, so a press shows before the
// release that acts (TapMessage sends the action).
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zb {

class PressDown : public Component {
  public:
    float pressedScale = 0.92f;  // of the button's own scale
    float sink = 4;              // world units it moves down
    float shade = 0.82f;         // brightness of its pictures while held

    void onPressed() override { press(true); }
    void onPressEnded() override { press(false); }
    void onAreaPressed() override { press(true); }
    void onAreaReleased() override { press(false); }
    void onDisabled() override { press(false); }
    bool held() const { return held_; }

  private:
    void press(bool down);
    bool held_ = false;
    Vec3 restScale_, restPosition_;
};

}  // namespace zb
