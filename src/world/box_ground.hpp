// BoxGround: a power-up box that opens when the hero slams the ground on it (or rides the Messiah
// into it).
#pragma once

#include "world/power_up_box.hpp"

namespace zb {

class BoxGround : public PowerUpBox {
  protected:
    bool moveUnderWay() const override;  // a ground slam is under way
};

}  // namespace zb
