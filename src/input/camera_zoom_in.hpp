// CameraZoomIn: a zone that brings the game camera back to zoom 1 and re-enables zoom by the hero's
// moves.
#pragma once

#include "input/player_trigger.hpp"

namespace zb {

class CameraZoomIn : public PlayerTrigger {
  protected:
    void PlayerEntered() override;
};

}  // namespace zb
