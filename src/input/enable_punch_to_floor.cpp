/*
 * Sets the slam permission on the controller and leaves the on-screen buttons alone.
 */
#include "input/enable_punch_to_floor.hpp"

#include "level/player_controller.hpp"
#include "platform/registry.hpp"

namespace zb {

void EnablePunchToFloor::PlayerEntered() {
    PlayerController::Instance->punchToFloorEnabled = true;
}

ZB_COMPONENT(EnablePunchToFloor);

}  // namespace zb
