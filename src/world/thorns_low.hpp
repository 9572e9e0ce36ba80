// ThornsLow: thorns in the ground that spring up behind the hero once he has run over them.
#pragma once

#include "world/moving_thorns.hpp"

namespace zb {

class ThornsLow : public MovingThorns {
  public:
    ThornsLow() : MovingThorns(53, 1) {}
};

}  // namespace zb
