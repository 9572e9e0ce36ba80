/*
 * Translates presses and releases of a button area into request flags on the hero's
 * PlayerController. Without a "Player" object carrying that controller, both handlers do nothing.
 */
#include "input/my_button.hpp"

#include "level/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void MyButton::onFirstFrame() {
    player_ = engine().find("Player");
    controller_ = player_ ? Ref<PlayerController>(player_->component<PlayerController>())
                          : Ref<PlayerController>();
}

// The three requests exclude each other: a press takes over from whatever was held before.
void MyButton::onAreaPressed() {
    if (!controller_) return;
    PlayerController& pc = *controller_;
    // In this mode the slide and hit buttons are ignored and a jump press leaves their flags
    // untouched.
    if (pc.onlyJumps()) {
        if (isJumpingButton) {
            pc.isJumpingNew = true;
            pc.doubleJumpNum += 1;
        }
        return;
    }
    if (isJumpingButton) {
        pc.isJumpingNew = true;
        // Counts presses; releasing the button does not lower it.
        pc.doubleJumpNum += 1;
        pc.isHitNew = false;
        pc.isSlidingNew = false;
    }
    if (isHitButton) {
        pc.isJumpingNew = false;
        pc.isSlidingNew = false;
        pc.isHitNew = true;
    }
    if (isSlidingButton) {
        pc.isSlidingNew = true;
        pc.isJumpingNew = false;
        pc.isHitNew = false;
    }
}

void MyButton::onAreaReleased() {
    if (!controller_) return;
    PlayerController& pc = *controller_;
    // Handled before the onlyJumps exit so that a jump request ends in either mode. A release
    // clears just its own flag: if slide is held and jump is then pressed, letting go of slide
    // leaves the jump request standing.
    if (isJumpingButton) pc.isJumpingNew = false;
    if (pc.onlyJumps()) return;
    if (isHitButton) pc.isHitNew = false;
    if (isSlidingButton) pc.isSlidingNew = false;
}

ZB_COMPONENT(MyButton, f.field("isJumpingButton", &MyButton::isJumpingButton)
                           .field("isSlidingButton", &MyButton::isSlidingButton)
                           .field("isHitButton", &MyButton::isHitButton));

}  // namespace zb
