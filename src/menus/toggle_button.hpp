// ToggleButton: a menu button with two pictures, one for each state (the settings' music switch).
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

class ToggleButton : public Component {
  public:
    std::string onSprite;   // shown while the toggle is on
    std::string offSprite;  // shown while it is off
    bool isOn = false;

    void onCreate() override { SetIsOn(isOn); }
    void SetIsOn(bool on);
};

}  // namespace zb
