// ConfirmWindow: a drop-down window that asks before a step that cannot be undone (the testers'
// erase button); its own buttons confirm or close it.
#pragma once

#include "platform/object.hpp"

namespace zb {

class ConfirmWindow : public Component {
  public:
    bool toggle = false;  // the window is open

    void ShowWindow();
    void CloseWindow();
};

}  // namespace zb
