/*
 * The hero's entry calls StopFollow on the GameCamera instance, which must exist.
 */
#include "input/time_machine_camera.hpp"

#include "input/game_camera.hpp"
#include "platform/registry.hpp"

namespace zb {

void TimeMachineCamera::PlayerEntered() {
    GameCamera::Instance->StopFollow();
}

ZB_COMPONENT(TimeMachineCamera);

}  // namespace zb
