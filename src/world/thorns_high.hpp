// ThornsHigh: hanging thorns that drop behind the hero once he has run under them.
#pragma once

#include "world/moving_thorns.hpp"

namespace zb {

class ThornsHigh : public MovingThorns {
  public:
    ThornsHigh() : MovingThorns(0.3f, -1) {}
};

}  // namespace zb
