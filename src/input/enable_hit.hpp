// EnableHit: a tutorial gate that opens the hit button and lets the hero punch when the hero passes
// it.
#pragma once

#include "input/player_trigger.hpp"

namespace zb {

class EnableHit : public PlayerTrigger {
  protected:
    void PlayerEntered() override;
};

}  // namespace zb
