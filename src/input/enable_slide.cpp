/*
 * Passes the hero's entry to GuiButtonsSlide; no controller flag is set.
 */
#include "input/enable_slide.hpp"

#include "input/gui_buttons_slide.hpp"
#include "platform/registry.hpp"

namespace zb {

void EnableSlide::PlayerEntered() {
    GuiButtonsSlide::Instance->EnableSlide();
}

ZB_COMPONENT(EnableSlide);

}  // namespace zb
