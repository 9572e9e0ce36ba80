// TimeMachineCamera: a zone that stops the game camera following at the level's end.
#pragma once

#include "input/player_trigger.hpp"

namespace zb {

class TimeMachineCamera : public PlayerTrigger {
  protected:
    void PlayerEntered() override;
};

}  // namespace zb
