// HalaHopper: a challah of a tap-to-fly level; the hero who takes it earns 20 points with their
// pop-up, and only the challah's own effect shows.
#pragma once

#include "world/hala.hpp"

namespace zb {

class HalaHopper : public Hala {
  protected:
    void destroyHala() override;
};

}  // namespace zb
