/*
 * One animator, fetched in onCreate, serves both stages: entry plays the start-up state, and that
 * clip's event later calls StartDoorLoop to replace it.
 */
#include "world/time_machine_end.hpp"

#include "input/game_camera.hpp"
#include "level/player_controller.hpp"
#include "platform/animator.hpp"
#include "platform/registry.hpp"

namespace zb {

void TimeMachineEnd::onCreate() {
    TimeMachine = component<Animator>();
}

void TimeMachineEnd::PlayerEntered() {
    TimeMachine->Play("Timemachine");
    // This class does not clear the flag again, even after the door loop starts.
    PlayerController::Instance->disableKeysJump = true;
    GameCamera::Instance->StopCameraZoom();
}

void TimeMachineEnd::StartDoorLoop() {
    TimeMachine->Play("TimemachineDoorClosesLoop");
}

ZB_COMPONENT(TimeMachineEnd, f.field("TimeMachine", &TimeMachineEnd::TimeMachine)
                                 .message("StartDoorLoop", &TimeMachineEnd::StartDoorLoop))

}  // namespace zb
