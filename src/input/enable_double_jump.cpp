/*
 * Sets a permission on the hero's controller; passing again changes nothing.
 */
#include "input/enable_double_jump.hpp"

#include "level/player_controller.hpp"
#include "platform/registry.hpp"

namespace zb {

void EnableDoubleJump::PlayerEntered() {
    PlayerController::Instance->doubleJumpEnabled = true;
}

ZB_COMPONENT(EnableDoubleJump);

}  // namespace zb
