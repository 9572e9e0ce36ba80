// BoxAir: a power-up box that opens when the hero kicks it (or rides the Messiah into it).
#pragma once

#include "world/power_up_box.hpp"

namespace zb {

class BoxAir : public PowerUpBox {
  protected:
    bool moveUnderWay() const override;  // a kick is under way
};

}  // namespace zb
