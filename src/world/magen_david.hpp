// MagenDavid: the Magen David star; taking it starts the Messiah mode.
#pragma once

#include "world/flying_pickup.hpp"

namespace zb {

class MagenDavid : public FlyingPickup {
  protected:
    void taken() override;
};

}  // namespace zb
