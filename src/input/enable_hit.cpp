/*
 * Opens both halves of the punch: the on-screen button and the controller's permission.
 */
#include "input/enable_hit.hpp"

#include "input/gui_buttons_slide.hpp"
#include "level/player_controller.hpp"
#include "platform/registry.hpp"

namespace zb {

void EnableHit::PlayerEntered() {
    GuiButtonsSlide::Instance->EnableHit();
    PlayerController::Instance->punchEnabled = true;
}

ZB_COMPONENT(EnableHit);

}  // namespace zb
