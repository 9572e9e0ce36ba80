// EnableJump: a tutorial gate that opens the jump button when the hero passes it.
#pragma once

#include "input/player_trigger.hpp"

namespace zb {

class EnableJump : public PlayerTrigger {
  protected:
    void PlayerEntered() override;
};

}  // namespace zb
