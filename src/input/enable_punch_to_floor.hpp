// EnablePunchToFloor: a tutorial gate that lets the hero slam the ground when the hero passes it.
#pragma once

#include "input/player_trigger.hpp"

namespace zb {

class EnablePunchToFloor : public PlayerTrigger {
  protected:
    void PlayerEntered() override;
};

}  // namespace zb
