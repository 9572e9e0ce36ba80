// EnableDoubleJump: a tutorial gate that lets the hero double-jump when the hero passes it.
#pragma once

#include "input/player_trigger.hpp"

namespace zb {

class EnableDoubleJump : public PlayerTrigger {
  protected:
    void PlayerEntered() override;
};

}  // namespace zb
