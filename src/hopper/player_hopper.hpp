// PlayerHopper: the hero's body in a tap-to-fly level: the main body, except that falling off a
// ledge and bouncing do not stand him up from a slide, and standing up begins no Messiah ride.
#pragma once

#include "level/player.hpp"

namespace zb {

class PlayerHopper : public Player {
  public:
    // Also published as Player::Instance, so the shared world objects find the body.
    static inline Ref<PlayerHopper> Instance;

    PlayerHopper() {
        standUpOnLittleJump_ = false;
        messiahAfterSlide_ = false;
    }

    void onCreate() override;
};

}  // namespace zb
