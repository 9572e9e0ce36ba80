// MyButton: an action button that holds one of the hero's move requests while it is pressed.
#pragma once

#include "platform/object.hpp"

namespace zb {

class PlayerController;

class MyButton : public Component {
  public:
    // The scene sets exactly one.
    bool isJumpingButton = false;
    bool isSlidingButton = false;
    bool isHitButton = false;

    void onFirstFrame() override;
    void onAreaPressed() override;
    void onAreaReleased() override;

  private:
    Ref<Object> player_;
    Ref<PlayerController> controller_;
};

}  // namespace zb
