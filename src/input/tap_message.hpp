// TapMessage: binds a menu button to an operation. A press released on the button (a pointer
// press on its screen area, or a mouse press on its collider) sends `message` to `target`.
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

class TapMessage : public Component {
  public:
    std::string message;  // "ResumeGame"
    // Object path looked up when the button is pressed ("GUI"); empty: the root of this
    // button's own tree (the menu).
    std::string target;

    void onAreaPressed() override { pressed_ = true; }
    void onAreaReleased() override;
    // A press on its collider counts when released there, so a drag that began on it is no tap.
    void onClicked() override { Send(); }
    void Send();

  private:
    bool pressed_ = false;
};

}  // namespace zb
