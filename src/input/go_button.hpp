// GoButton: the start button. Any touch that begins while it exists starts the run: the hero
// stands up from prayer and the on-screen buttons slide in.
#pragma once

#include "platform/object.hpp"

namespace zb {

class Animator;

class GoButton : public Component {
  public:
    Ref<Animator> btnAnim;           // "GoButton/GoButton/Go_Button"
    Ref<Object> GoButtonParent;  // "GuiCamera/GoButton", the start button's whole display

    void onFirstFrame() override;
    void onFrame() override;
    void onPressed() override {
        if (mouseFallback_) OnClick();
    }

    void OnClick();
    // The end of the "GoButtonEffect" animation: removes the display (not this component).
    void goBtnCompleteDelegate();

  protected:
    // Where the animator and the display are found.
    const char* animatorPath_ = "GoButton/GoButton/Go_Button";
    const char* displayPath_ = "GuiCamera/GoButton";
    // A mouse press on the button's collider starts the run too.
    bool mouseFallback_ = true;

  private:
    void countAdvertOpportunity();
};

}  // namespace zb
