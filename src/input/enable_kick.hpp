// EnableKick: a tutorial gate that lets the hero spin-kick when the hero passes it.
#pragma once

#include "input/player_trigger.hpp"

namespace zb {

class EnableKick : public PlayerTrigger {
  protected:
    void PlayerEntered() override;
};

}  // namespace zb
