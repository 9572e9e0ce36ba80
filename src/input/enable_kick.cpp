/*
 * Sets the kick permission on the controller; no on-screen button is touched.
 */
#include "input/enable_kick.hpp"

#include "level/player_controller.hpp"
#include "platform/registry.hpp"

namespace zb {

void EnableKick::PlayerEntered() {
    PlayerController::Instance->kickEnabled = true;
}

ZB_COMPONENT(EnableKick);

}  // namespace zb
