// TimeMachineEnd: the time machine's own zone; as the hero nears it the machine starts up, the
// jump is switched off and the camera zoom is cleared.
#pragma once

#include "input/player_trigger.hpp"

namespace zb {

class Animator;

class TimeMachineEnd : public PlayerTrigger {
  public:
    Ref<Animator> TimeMachine;  // the machine's animator, on this object

    void onCreate() override;
    // Bound to the event at the end of the machine's start-up clip.
    void StartDoorLoop();

  protected:
    void PlayerEntered() override;
};

}  // namespace zb
