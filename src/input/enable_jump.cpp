/*
 * Passes the hero's entry on to GuiButtonsSlide, which enables the button.
 */
#include "input/enable_jump.hpp"

#include "input/gui_buttons_slide.hpp"
#include "platform/registry.hpp"

namespace zb {

void EnableJump::PlayerEntered() {
    GuiButtonsSlide::Instance->EnableJump();
}

ZB_COMPONENT(EnableJump);

}  // namespace zb
