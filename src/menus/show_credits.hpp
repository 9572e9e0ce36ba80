// ShowCredits: the menus' credits window (the licences of the fonts and libraries the game ships),
// a drop-down window that bounces into view.
#pragma once

#include "platform/object.hpp"

namespace zb {

class ShowCredits : public Component {
  public:
    static constexpr float kOpenTime = 1;

    bool toggle = false;  // the window is open

    void ShowWindow();
    void CloseWindow();
};

}  // namespace zb
