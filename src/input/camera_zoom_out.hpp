// CameraZoomOut: a zone that holds the game camera zoomed out and blocks zoom by the hero's moves.
#pragma once

#include "input/player_trigger.hpp"

namespace zb {

class CameraZoomOut : public PlayerTrigger {
  protected:
    void PlayerEntered() override;
};

}  // namespace zb
