// EnableSlide: a tutorial gate that opens the slide button when the hero passes it.
#pragma once

#include "input/player_trigger.hpp"

namespace zb {

class EnableSlide : public PlayerTrigger {
  protected:
    void PlayerEntered() override;
};

}  // namespace zb
